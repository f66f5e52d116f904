#include "controls/SkinButton.h"

namespace {

const int STATE_NORMAL = 0;
const int STATE_PRESSED = 1;

void LoadFace(CBitmap& bmpFace, UINT nID) {
    if (nID != 0) bmpFace.LoadBitmap(LOWORD(nID));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinButton, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

// The position starts at the parent's origin so that SetBitmaps before SetPosition moves the
// button somewhere defined.
CSkinButton::CSkinButton()
    : m_bEnabled(TRUE), m_bTracking(FALSE), m_nState(STATE_NORMAL), m_nPosX(0), m_nPosY(0) {}

CSkinButton::~CSkinButton() {
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpDisabled.DeleteObject();
}

BOOL CSkinButton::SetBitmaps(UINT nNormalID, UINT nPressedID, UINT nDisabledID, BOOL bResize) {
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpDisabled.DeleteObject();

    LoadFace(m_bmpNormal, nNormalID);
    LoadFace(m_bmpPressed, nPressedID);
    LoadFace(m_bmpDisabled, nDisabledID);

    if (bResize) {
        BITMAP bm;
        memset(&bm, 0, sizeof(bm));
        m_bmpNormal.GetObject(sizeof(bm), &bm);
        SetWindowPos(NULL, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
    SetPosition(m_nPosX, m_nPosY);
    return TRUE;
}

void CSkinButton::SetPosition(int x, int y) {
    BITMAP bm;
    memset(&bm, 0, sizeof(bm));
    m_bmpNormal.GetObject(sizeof(bm), &bm);
    MoveWindow(x, y, bm.bmWidth, bm.bmHeight, TRUE);
    m_nPosX = x;
    m_nPosY = y;
}

CBitmap* CSkinButton::ChooseFace() {
    if (!m_bEnabled) return &m_bmpDisabled;
    return m_nState == STATE_PRESSED ? &m_bmpPressed : &m_bmpNormal;
}

void CSkinButton::DrawFaceOn(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);

    CDC dcFace;
    dcFace.CreateCompatibleDC(pDC);
    CBitmap* pFace = ChooseFace();
    if (pFace->GetSafeHandle() == NULL) {
        dcFace.DeleteDC();
        return;
    }
    CBitmap* pOldBitmap = dcFace.SelectObject(pFace);
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcFace, 0, 0, SRCCOPY);
    dcFace.SelectObject(pOldBitmap);
    dcFace.DeleteDC();
}

// State changes draw at once, so the pressed face shows without waiting for a paint.
void CSkinButton::DrawFace() {
    CClientDC dc(this);
    DrawFaceOn(&dc);
}

void CSkinButton::OnPaint() {
    CPaintDC dc(this);
    DrawFaceOn(&dc);
}

BOOL CSkinButton::HitTest(CPoint point) {
    CRect rcClient;
    GetClientRect(&rcClient);
    return rcClient.PtInRect(point);
}

void CSkinButton::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bEnabled) {
        m_nState = (m_nState == STATE_NORMAL) ? STATE_PRESSED : STATE_NORMAL;
        DrawFace();
        SetCapture();
        m_bTracking = TRUE;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bEnabled) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    if (!m_bTracking) return;

    if (HitTest(point)) {
        if (m_nState == STATE_PRESSED) return;
        m_nState = STATE_PRESSED;
        DrawFace();
        return;
    }
    if (m_nState != STATE_NORMAL) {
        m_nState = STATE_NORMAL;
        DrawFace();
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CSkinButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bEnabled) {
        m_bTracking = FALSE;
        // Losing the capture returns the face to normal before the parent hears of the click.
        ReleaseCapture();
        if (HitTest(point)) {
            ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                          reinterpret_cast<LPARAM>(m_hWnd));
        }
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSkinButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags, point);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CSkinButton::OnCaptureChanged(CWnd* pWnd) {
    if (pWnd != this && m_nState == STATE_PRESSED) {
        m_bTracking = FALSE;
        m_nState = STATE_NORMAL;
        DrawFace();
    }
    CWnd::OnCaptureChanged(pWnd);
}
