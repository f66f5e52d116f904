#include "controls/TextShow.h"

namespace {

const int TEXT_MARGIN = 10;
const int DEFAULT_FONT_WEIGHT = 400;

}  // namespace

IMPLEMENT_DYNCREATE(CTextShow, CStatic)

BEGIN_MESSAGE_MAP(CTextShow, CStatic)
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

// The colours and the height are left for the owner to set before the first paint; they start
// defined so that an early paint draws something predictable.
CTextShow::CTextShow()
    : m_bHasBkBitmap(false),
      m_crBack(RGB(255, 255, 255)),
      m_crText(RGB(0, 0, 0)),
      m_nFontHeight(0),
      m_nFontWeight(DEFAULT_FONT_WEIGHT),
      m_nAlign(TEXT_ALIGN_CENTER) {}

CTextShow::~CTextShow() {
    m_bmpBack.DeleteObject();
}

void CTextShow::Repaint() {
    InvalidateRect(NULL, TRUE);
}

// A new bitmap replaces the one held, which would otherwise be lost.
void CTextShow::SetBkBitmap(UINT nID) {
    if (nID == 0) {
        m_bHasBkBitmap = false;
        return;
    }
    m_bHasBkBitmap = true;
    m_bmpBack.DeleteObject();
    m_bmpBack.LoadBitmap(LOWORD(nID));
}

void CTextShow::SetBackColor(COLORREF cr) {
    m_crBack = cr;
    Repaint();
}

void CTextShow::SetTextColor(COLORREF cr) {
    m_crText = cr;
    Repaint();
}

void CTextShow::SetPosition(int x, int y) {
    BITMAP bm;
    memset(&bm, 0, sizeof(bm));
    m_bmpBack.GetObject(sizeof(bm), &bm);
    MoveWindow(x, y, bm.bmWidth, bm.bmHeight, TRUE);
}

void CTextShow::SetAlign(int nAlign) {
    m_nAlign = nAlign;
}

void CTextShow::SetText(CString strText) {
    m_strText = strText;
    Repaint();
}

void CTextShow::SetFontName(CString strFace) {
    m_strFontName = strFace;
    Repaint();
}

void CTextShow::SetFontHeight(int nHeight) {
    m_nFontHeight = nHeight;
}

void CTextShow::SetFontWeight(int nWeight) {
    m_nFontWeight = nWeight;
}

// The label is composed in a canvas of its size and copied to the screen in one step, so the
// background and the text appear together.
void CTextShow::DrawLabel(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    int nWidth = rcClient.Width();
    int nHeight = rcClient.Height();

    CDC dcCanvas;
    dcCanvas.CreateCompatibleDC(pDC);
    CDC dcBack;
    dcBack.CreateCompatibleDC(pDC);
    CBitmap bmpCanvas;
    bmpCanvas.CreateCompatibleBitmap(pDC, nWidth, nHeight);

    CBitmap* pOldBack = NULL;
    if (m_bHasBkBitmap) pOldBack = dcBack.SelectObject(&m_bmpBack);
    CBitmap* pOldCanvas = dcCanvas.SelectObject(&bmpCanvas);

    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = m_nFontHeight;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = m_nFontWeight;
    lf.lfItalic = FALSE;
    lf.lfUnderline = FALSE;
    lf.lfStrikeOut = FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = 0;
    wcsncpy_s(lf.lfFaceName, LF_FACESIZE, m_strFontName, _TRUNCATE);

    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dcCanvas.SelectObject(&font);

    SIZE sizeText = {0, 0};
    GetTextExtentExPointW(dcCanvas.GetSafeHdc(), m_strText, m_strText.GetLength(), 0, NULL, NULL,
                          &sizeText);

    COLORREF crOldText = dcCanvas.SetTextColor(m_crText);

    if (m_bHasBkBitmap) {
        BITMAP bm;
        memset(&bm, 0, sizeof(bm));
        m_bmpBack.GetObject(sizeof(bm), &bm);
        dcCanvas.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcBack, 0, 0, SRCCOPY);
    } else {
        dcCanvas.FillSolidRect(&rcClient, m_crBack);
    }

    CRect rcText = rcClient;
    switch (m_nAlign) {
        case TEXT_ALIGN_LEFT:
            rcText.left = TEXT_MARGIN;
            break;
        case TEXT_ALIGN_RIGHT:
            rcText.left = nWidth - sizeText.cx - TEXT_MARGIN;
            break;
        case TEXT_ALIGN_CENTER:
            rcText.left = (nWidth - sizeText.cx) / 2;
            break;
        default:
            rcText.left = 0;
            break;
    }

    dcCanvas.SetBkMode(TRANSPARENT);
    dcCanvas.DrawText(m_strText, m_strText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER);

    pDC->BitBlt(0, 0, nWidth, nHeight, &dcCanvas, 0, 0, SRCCOPY);

    // A bitmap that failed to load was never selected, so there is nothing to put back.
    if (pOldBack != NULL) dcBack.SelectObject(pOldBack);
    dcBack.DeleteDC();
    dcCanvas.SetTextColor(crOldText);
    dcCanvas.SelectObject(pOldFont);
    dcCanvas.SelectObject(pOldCanvas);
    dcCanvas.DeleteDC();
    font.DeleteObject();
    bmpCanvas.DeleteObject();
}

void CTextShow::OnDestroy() {
    CStatic::OnDestroy();
}

void CTextShow::OnPaint() {
    CPaintDC dc(this);
    DrawLabel(&dc);
}
