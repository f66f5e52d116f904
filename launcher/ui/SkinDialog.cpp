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

// Each pixel of the client area is drawn once, straight onto the DC, so nothing shows half
// drawn and no copy of the client area is made on the way.
BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
    if (m_bmpBack.GetSafeHandle() == NULL) return CDialog::OnEraseBkgnd(pDC);

    GetClientRect(&m_rcClient);
    int nWidth = m_rcClient.Width();
    int nHeight = m_rcClient.Height();
    int nBitmapWidth = m_bmInfo.bmWidth;
    int nBitmapHeight = m_bmInfo.bmHeight;

    CDC dcBack;
    dcBack.CreateCompatibleDC(pDC);
    CBitmap* pOldBack = dcBack.SelectObject(&m_bmpBack);

    switch (m_nBitmapMode) {
        case SKIN_MODE_TILE:
            // An empty bitmap would never advance the tiling.
            if (nBitmapWidth > 0 && nBitmapHeight > 0) {
                for (int y = 0; y < nHeight; y += nBitmapHeight) {
                    for (int x = 0; x < nWidth; x += nBitmapWidth) {
                        pDC->BitBlt(x, y, nBitmapWidth, nBitmapHeight, &dcBack, 0, 0, SRCCOPY);
                    }
                }
            }
            break;
        case SKIN_MODE_STRETCH:
            pDC->StretchBlt(0, 0, nWidth, nHeight, &dcBack, 0, 0, nBitmapWidth, nBitmapHeight,
                            SRCCOPY);
            break;
        default: {
            int x = (nWidth - nBitmapWidth) / 2;
            int y = (nHeight - nBitmapHeight) / 2;
            CRect rcBitmap(x, y, x + nBitmapWidth, y + nBitmapHeight);
            rcBitmap.IntersectRect(&rcBitmap, &m_rcClient);
            FillAround(pDC, rcBitmap);
            pDC->BitBlt(x, y, nBitmapWidth, nBitmapHeight, &dcBack, 0, 0, SRCCOPY);
            break;
        }
    }

    dcBack.SelectObject(pOldBack);
    dcBack.DeleteDC();
    return TRUE;
}

// The fill colour on the client area outside rcInside (which lies in it), as up to four bands;
// an empty rcInside (0, 0, 0, 0) leaves the second band the whole client area.
void CSkinDialog::FillAround(CDC* pDC, const CRect& rcInside) {
    int nWidth = m_rcClient.Width();
    int nHeight = m_rcClient.Height();
    CRect rcBands[4] = {
        CRect(0, 0, nWidth, rcInside.top),
        CRect(0, rcInside.bottom, nWidth, nHeight),
        CRect(0, rcInside.top, rcInside.left, rcInside.bottom),
        CRect(rcInside.right, rcInside.top, nWidth, rcInside.bottom),
    };
    COLORREF crOldBack = pDC->GetBkColor();
    for (int i = 0; i < 4; i++) {
        if (!rcBands[i].IsRectEmpty()) pDC->FillSolidRect(&rcBands[i], m_crFill);
    }
    pDC->SetBkColor(crOldBack);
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
