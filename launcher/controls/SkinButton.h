#pragma once

#include <afxwin.h>

// A template push button whose whole face is a bitmap: normal, pressed while held, disabled.
// A completed tap reaches the parent as WM_COMMAND with BN_CLICKED.
class CSkinButton : public CWnd {
public:
    CSkinButton();
    virtual ~CSkinButton();

    BOOL SetBitmaps(UINT nNormalID, UINT nPressedID, UINT nDisabledID, BOOL bResize);
    void SetPosition(int x, int y);
    void DrawFace();

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap* ChooseFace();
    void DrawFaceOn(CDC* pDC);
    BOOL HitTest(CPoint point);

    CBitmap m_bmpNormal;
    CBitmap m_bmpPressed;
    CBitmap m_bmpDisabled;
    BOOL m_bEnabled;
    BOOL m_bTracking;
    int m_nState;
    int m_nPosX;
    int m_nPosY;
};
