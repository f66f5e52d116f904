#pragma once

#include <afxwin.h>

// Where the label's text sits along its line; any other value puts it at the left edge,
// without the margin.
#define TEXT_ALIGN_LEFT 0
#define TEXT_ALIGN_RIGHT 1
#define TEXT_ALIGN_CENTER 2

// A template static control that shows one line of text in its own font, colour and
// alignment over a background bitmap or a plain colour.
class CTextShow : public CStatic {
    DECLARE_DYNCREATE(CTextShow)

public:
    CTextShow();
    virtual ~CTextShow();

    void SetBkBitmap(UINT nID);
    void SetBackColor(COLORREF cr);
    void SetTextColor(COLORREF cr);
    void SetPosition(int x, int y);
    void SetAlign(int nAlign);
    void SetText(CString strText);
    void SetFontName(CString strFace);
    void SetFontHeight(int nHeight);
    void SetFontWeight(int nWeight);
    void DrawLabel(CDC* pDC);

protected:
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Repaint();

    bool m_bHasBkBitmap;
    CString m_strFontName;
    COLORREF m_crBack;
    COLORREF m_crText;
    int m_nFontHeight;
    int m_nFontWeight;
    CString m_strText;
    int m_nAlign;
    CBitmap m_bmpBack;
};
