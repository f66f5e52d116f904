#pragma once

// The class framework's windows, dialogs, drawing objects, message maps and run-time classes,
// a thin layer over the panel's core library.
#include <afx.h>

class CCmdTarget;
class CWnd;
class CWinApp;
class CDC;
class CDataExchange;

#define afx_msg

// Run-time class information: the class's name and size, how to make one, and its base class.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class, or NULL when the class can't be made at run time.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class, pfnNew)                                \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF, \
                                                         pfnNew, base_class};                     \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                          \
        return RUNTIME_CLASS(class_name);                                                         \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, RUNTIME_CLASS(base_class_name), NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() {                \
        return new class_name;                           \
    }                                                    \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, RUNTIME_CLASS(base_class_name), class_name::CreateObject)

// Points, sizes and rectangles as values.
class CSize : public tagSIZE {
public:
    CSize() {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) : tagSIZE(initSize) {}

    bool operator==(const SIZE& size) const { return cx == size.cx && cy == size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
};

class CPoint : public tagPOINT {
public:
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) : tagPOINT(initPt) {}

    void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    bool operator==(const POINT& point) const { return x == point.x && y == point.y; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint& operator+=(SIZE size) {
        Offset(size.cx, size.cy);
        return *this;
    }
};

class CRect : public tagRECT {
public:
    CRect() { SetRect(0, 0, 0, 0); }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& srcRect) : tagRECT(srcRect) {}
    CRect(POINT point, SIZE size) {
        SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy);
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int x, int y) { SetRect(left + x, top + y, right + x, bottom + y); }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void InflateRect(int x, int y) { SetRect(left - x, top - y, right + x, bottom + y); }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const RECT& rect) const {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    CRect operator+(POINT point) const {
        CRect moved(*this);
        moved.OffsetRect(point);
        return moved;
    }
};

// Message maps. Each entry holds the handler as a member of CCmdTarget and a code for its
// signature, by which the framework cracks the message's parameters and calls it back as the type
// it had. The entry's macro static_casts the handler to that type, so a handler of any other
// signature fails to compile.
typedef void (CCmdTarget::*AFX_PMSG)();

enum AfxSig {
    AfxSig_end = 0,
    AfxSig_vv,    // void ()
    AfxSig_bD,    // BOOL (CDC*): the DC in wParam
    AfxSig_hDWu,  // HBRUSH (CDC*, CWnd*, UINT): an AFX_CTLCOLOR in lParam
    AfxSig_hDu,   // HBRUSH (CDC*, UINT): an AFX_CTLCOLOR in lParam
    AfxSig_vuii,  // void (UINT, int, int): wParam, then lParam's low and high words
    AfxSig_vup,   // void (UINT, CPoint): wParam, then lParam's signed coordinates
    AfxSig_vWw,   // void (CWnd*): the window in wParam
    AfxSig_vWl,   // void (CWnd*): the window in lParam
    AfxSig_viDI,  // void (int, LPDRAWITEMSTRUCT)
    AfxSig_lwl    // LRESULT (WPARAM, LPARAM)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// GCC warns of every cast between member types of different signatures; this one is undone
// before the handler is called.
#ifdef __GNUC__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
#endif
template <class Handler>
inline AFX_PMSG AfxMsgHandler(Handler pfn) {
    return reinterpret_cast<AFX_PMSG>(pfn);
}
#ifdef __GNUC__
#pragma GCC diagnostic pop
#endif

// Every WM_CTLCOLOR* request reaches a map as WM_CTLCOLOR, its lParam an AFX_CTLCOLOR; a child
// sees its own request first as WM_REFLECT_BASE + WM_CTLCOLOR.
#define WM_CTLCOLOR 0x0019
#define WM_REFLECT_BASE 0xBC00
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#define CN_COMMAND 0

struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                     \
    }                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
        typedef theClass ThisClass;                     \
        typedef baseClass TheBaseClass;                 \
        (void)sizeof(ThisClass);                        \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, AfxSig_end, 0 }                                                                 \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// An entry for a handler of exactly the signature given, as a member of CCmdTarget.
#define AFX_MSG_ENTRY(message, code, id, lastId, sig, signature, memberFxn) \
    {message, code, id, lastId, sig, AfxMsgHandler(static_cast<signature>(memberFxn))},

#define ON_WM_PAINT() \
    AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxSig_vv, void (CCmdTarget::*)(), &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND()                                                       \
    AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, BOOL (CCmdTarget::*)(CDC*), \
                  &ThisClass::OnEraseBkgnd)
#define ON_WM_CTLCOLOR()                                                                        \
    AFX_MSG_ENTRY(WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWu, HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT), \
                  &ThisClass::OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT()                                      \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hDu, \
                  HBRUSH(CCmdTarget::*)(CDC*, UINT), &ThisClass::CtlColor)
#define ON_WM_SIZE()                                                                   \
    AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxSig_vuii, void (CCmdTarget::*)(UINT, int, int), \
                  &ThisClass::OnSize)
#define ON_WM_DESTROY() \
    AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxSig_vv, void (CCmdTarget::*)(), &ThisClass::OnDestroy)
#define AFX_ON_MOUSE(message, memberFxn) \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxSig_vup, void (CCmdTarget::*)(UINT, CPoint), memberFxn)
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, &ThisClass::OnMouseMove)
#define ON_WM_CAPTURECHANGED()                                                         \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, AfxSig_vWl, void (CCmdTarget::*)(CWnd*), \
                  &ThisClass::OnCaptureChanged)
#define ON_WM_SETFOCUS()                                                         \
    AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxSig_vWw, void (CCmdTarget::*)(CWnd*), \
                  &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS()                                                         \
    AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxSig_vWw, void (CCmdTarget::*)(CWnd*), \
                  &ThisClass::OnKillFocus)
#define ON_WM_DRAWITEM()                                                                          \
    AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, AfxSig_viDI, void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT), \
                  &ThisClass::OnDrawItem)
#define ON_MESSAGE(message, memberFxn) \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxSig_lwl, LRESULT (CCmdTarget::*)(WPARAM, LPARAM), memberFxn)
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, id, AfxSig_vv, void (CCmdTarget::*)(), memberFxn)
#define ON_COMMAND(id, memberFxn) ON_CONTROL(CN_COMMAND, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                            \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxSig_vv, \
                  void(CCmdTarget::*)(), memberFxn)

// Finds the entry for a message in a class's map, then in its bases' maps.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode,
                                            UINT nID);
// Calls the entry's handler on the target with the parameters cracked as its signature says,
// and gives what it returned as the message's result (0 for a handler that returns nothing).
LRESULT AfxCallMessageEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, WPARAM wParam,
                            LPARAM lParam);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();
    // Runs the WM_COMMAND handler of the map for the ID and notification code.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);
};

// Thrown by the drawing classes when the panel gives them no object.
class CResourceException : public CException {};
AFX_NORETURN void AfxThrowResourceException();

// GDI objects. An object owns its handle and deletes it when it goes; FromHandle gives the
// object attached to a handle, or a temporary one that the framework keeps.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject();
    virtual ~CGdiObject();

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    int GetObject(int nCount, LPVOID lpObject) const;
    operator HGDIOBJ() const { return m_hObject; }

    HGDIOBJ m_hObject;

private:
    CGdiObject(const CGdiObject&);
    CGdiObject& operator=(const CGdiObject&);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP hBitmap);
    // From the program's resources, in the panel's language or the nearest one.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    int GetBitmap(BITMAP* pBitMap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush() {}
    // Throws CResourceException when the brush can't be made.
    explicit CBrush(COLORREF crColor);
    static CBrush* FromHandle(HBRUSH hBrush);
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
    DECLARE_DYNCREATE(CFont)
public:
    static CFont* FromHandle(HFONT hFont);
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    int GetLogFont(LOGFONT* pLogFont);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// The calls that report a complexity give NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
class CRgn : public CGdiObject {
    DECLARE_DYNCREATE(CRgn)
public:
    static CRgn* FromHandle(HRGN hRgn);
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    // Into this region, which must have been created already.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    int CopyRgn(CRgn* pRgnSrc);
    int GetRgnBox(LPRECT lpRect) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
    BOOL EqualRgn(CRgn* pRgn) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

// A device context; the DC it was attached to is deleted with it.
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC();
    virtual ~CDC();

    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL CreateCompatibleDC(CDC* pDC);

    // Each returns the object selected before, as the object attached to it or a temporary one.
    CGdiObject* SelectObject(CGdiObject* pObject);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CFont* SelectObject(CFont* pFont);
    CBrush* SelectObject(CBrush* pBrush);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    // A region is selected as the clip region: the result is SelectClipRgn's.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectStockObject(int nIndex);
    // A copy of the region, in device coordinates, limits drawing; NULL removes it.
    int SelectClipRgn(CRgn* pRgn);

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);
    int SetStretchBltMode(int nStretchMode);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF GetPixel(int x, int y) const;
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                    int* lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                    int* lpDxWidths);

    HDC m_hDC;

private:
    CDC(const CDC&);
    CDC& operator=(const CDC&);
};

// The DC of a WM_PAINT: BeginPaint when made, EndPaint when it goes.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    virtual ~CPaintDC();

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// The DC of a window's client area, released when it goes.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();

protected:
    HWND m_hWnd;
};

// A window of the framework. A window attached to a CWnd is found again by FromHandle; a
// subclassed one has its messages go through the CWnd's message map first, and Default() hands
// the current message to the procedure it had before.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    virtual ~CWnd();

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    virtual BOOL DestroyWindow();

    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;

    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    // A message box owned by this window.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;

    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Moves data between the controls and the object: to the object when bSaveAndValidate.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Message handling. WindowProc runs the message map, then DefWindowProc: the procedure the
    // window had before it was subclassed.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A child's own turn at its parent's notifications: WM_COMMAND, WM_CTLCOLOR*, WM_DRAWITEM.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    LRESULT Default();

    HWND m_hWnd;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void PreSubclassWindow();
    // After the last message: the object may delete itself here.
    virtual void PostNcDestroy();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    WNDPROC m_pfnSuper;
    // The message being handled, for Default().
    MSG m_currentMsg;

private:
    explicit CWnd(HWND hWndConstant);
    CWnd(const CWnd&);
    CWnd& operator=(const CWnd&);
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
};

// The framework's window procedure, and the handling of one message by a CWnd.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds a control of the dialog to a CWnd by subclassing it, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    // The message loop: until the quit message, or until the panel's input runs out.
    virtual int Run();
    virtual int ExitInstance();

    LPCTSTR m_pszAppName;
    LPCTSTR m_pszRegistryKey;
    LPCTSTR m_pszProfileName;
    LPTSTR m_lpCmdLine;
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;

    // Runs the application once on the current panel: the framework's entry point.
    friend int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine,
                          int nCmdShow);

protected:
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

private:
    CString m_strCmdLine;
    CString m_strRegistryKey;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// A dialog from a template of the program's resources (or one in memory, given with
// InitModalIndirect), run modally by DoModal.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
    // The value given to EndDialog; -1 when the template can't be loaded or made into a dialog.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);

    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDHelp;
    LPCTSTR m_lpszTemplateName;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND OwnerWindow() const;
    int m_nModalResult;
};

// The DLGPROC of the framework's dialogs: it attaches the dialog window to its CDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
