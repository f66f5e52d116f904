#pragma once

#include <afxwin.h>

// How the background bitmap covers the client area.
#define SKIN_MODE_CENTER 0
#define SKIN_MODE_TILE 1
#define SKIN_MODE_STRETCH 2

// A dialog whose background is a bitmap, centred, tiled or stretched over the client area,
// with static and button children drawn transparently over it.
class CSkinDialog : public CDialog {
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParent);
    virtual ~CSkinDialog();

    BOOL SetBitmap(UINT nID);
    void SetBitmapMode(int nMode);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_nBitmapMode;
    CBitmap m_bmpBack;
    CBrush m_brHollow;
    COLORREF m_crFill;
    BITMAP m_bmInfo;
    CRect m_rcClient;
    int m_nBitmapWidth;
    int m_nBitmapHeight;
};
