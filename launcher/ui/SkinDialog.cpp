#include "ui/SkinDialog.h"

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SIZE()
END_MESSAGE_MAP()

// The bitmap's size starts at 0 until a bitmap is set, so a caller that sizes its window from it
// early gets an empty window instead of an undefined one.
CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_nBitmapMode(SKIN_MODE_CENTER),
      m_crFill(RGB(0, 0, 0)),
      m_nBitmapWidth(0),
      m_nBitmapHeight(0) {
    m_brHollow.Attach(GetStockObject(NULL_BRUSH));
    memset(&m_bmInfo, 0, sizeof(m_bmInfo));
}

CSkinDialog::~CSkinDialog() {
    m_bmpBack.DeleteObject();
    m_brHollow.DeleteObject();
}

BOOL CSkinDialog::SetBitmap(UINT nID) {
    m_bmpBack.DeleteObject();
    if (!m_bmpBack.LoadBitmap(LOWORD(nID))) return FALSE;

    m_bmpBack.GetObject(sizeof(m_bmInfo), &m_bmInfo);
    m_nBitmapWidth = m_bmInfo.bmWidth;
    m_nBitmapHeight = m_bmInfo.bmHeight;
    return TRUE;
}

void CSkinDialog::SetBitmapMode(int nMode) {
    if (nMode < SKIN_MODE_CENTER || nMode > SKIN_MODE_STRETCH) nMode = SKIN_MODE_CENTER;
    m_nBitmapMode = nMode;
    if (m_hWnd != NULL && IsWindowVisible()) InvalidateRect(NULL, TRUE);
}

// The background is composed off-screen and reaches the screen in one copy, so a repaint never
// shows it half drawn.
BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
    if (m_bmpBack.GetSafeHandle() == NULL) return CDialog::OnEraseBkgnd(pDC);

    GetClientRect(&m_rcClient);
    int nWidth = m_rcClient.Width();
    int nHeight = m_rcClient.Height();
    int nBitmapWidth = m_bmInfo.bmWidth;
    int nBitmapHeight = m_bmInfo.bmHeight;

    CDC dcCanvas;
    dcCanvas.CreateCompatibleDC(pDC);
    CBitmap bmpCanvas;
    bmpCanvas.CreateCompatibleBitmap(pDC, nWidth, nHeight);
    CBitmap* pOldCanvas = dcCanvas.SelectObject(&bmpCanvas);

    CDC dcBack;
    dcBack.CreateCompatibleDC(pDC);
    CBitmap* pOldBack = dcBack.SelectObject(&m_bmpBack);

    switch (m_nBitmapMode) {
        case SKIN_MODE_TILE:
            // An empty bitmap would never advance the tiling.
            if (nBitmapWidth > 0 && nBitmapHeight > 0) {
                for (int y = 0; y < nHeight; y += nBitmapHeight) {
                    for (int x = 0; x < nWidth; x += nBitmapWidth) {
                        dcCanvas.BitBlt(x, y, nBitmapWidth, nBitmapHeight, &dcBack, 0, 0, SRCCOPY);
                    }
                }
            }
            break;
        case SKIN_MODE_STRETCH:
            dcCanvas.StretchBlt(0, 0, nWidth, nHeight, &dcBack, 0, 0, nBitmapWidth, nBitmapHeight,
                                SRCCOPY);
            break;
        default:
            dcCanvas.FillSolidRect(&m_rcClient, m_crFill);
            dcCanvas.BitBlt((nWidth - nBitmapWidth) / 2, (nHeight - nBitmapHeight) / 2,
                            nBitmapWidth, nBitmapHeight, &dcBack, 0, 0, SRCCOPY);
            break;
    }

    pDC->BitBlt(0, 0, nWidth, nHeight, &dcCanvas, 0, 0, SRCCOPY);

    dcBack.SelectObject(pOldBack);
    dcBack.DeleteDC();
    dcCanvas.SelectObject(pOldCanvas);
    dcCanvas.DeleteDC();
    bmpCanvas.DeleteObject();
    return TRUE;
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (m_bmpBack.GetSafeHandle() != NULL &&
        (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN)) {
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brHollow.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    InvalidateRect(NULL, TRUE);
}
