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

// The label is drawn straight onto its DC, which keeps drawing inside it, background first: a
// canvas to copy from would give the text the same pixels to blend with. The DC is left as it
// was given.
void CTextShow::DrawLabel(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    int nWidth = rcClient.Width();
    int nHeight = rcClient.Height();

    // A bitmap that failed to load leaves the label on its colour.
    BOOL bDrawBitmap = m_bHasBkBitmap && m_bmpBack.GetSafeHandle() != NULL;
    COLORREF crOldBack = pDC->GetBkColor();
    if (bDrawBitmap) {
        BITMAP bm;
        memset(&bm, 0, sizeof(bm));
        m_bmpBack.GetObject(sizeof(bm), &bm);
        // What a smaller bitmap leaves of the label is black, as a new bitmap is.
        if (bm.bmWidth < nWidth || bm.bmHeight < nHeight)
            pDC->FillSolidRect(&rcClient, RGB(0, 0, 0));
        CDC dcBack;
        dcBack.CreateCompatibleDC(pDC);
        CBitmap* pOldBack = dcBack.SelectObject(&m_bmpBack);
        pDC->BitBlt(0, 0, nWidth, nHeight, &dcBack, 0, 0, SRCCOPY);
        dcBack.SelectObject(pOldBack);
        dcBack.DeleteDC();
    } else {
        pDC->FillSolidRect(&rcClient, m_crBack);
    }
    pDC->SetBkColor(crOldBack);

    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = m_nFontHeight;
    lf.lfWeight = m_nFontWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = 0;
    wcsncpy_s(lf.lfFaceName, LF_FACESIZE, m_strFontName, _TRUNCATE);

    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);

    SIZE sizeText = {0, 0};
    GetTextExtentExPointW(pDC->GetSafeHdc(), m_strText, m_strText.GetLength(), 0, NULL, NULL,
                          &sizeText);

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

    COLORREF crOldText = pDC->SetTextColor(m_crText);
    int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, m_strText.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(nOldBkMode);
    pDC->SetTextColor(crOldText);
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

void CTextShow::OnDestroy() {
    CStatic::OnDestroy();
}

void CTextShow::OnPaint() {
    CPaintDC dc(this);
    DrawLabel(&dc);
}
