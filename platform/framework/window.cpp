// CWnd: the handle map, subclassing, and the way a message goes through a message map.
#include <afxwin.h>

#include "platform/framework/handle_map.h"

namespace {

bool window_alive(HWND hWnd) {
    return ::IsWindow(hWnd) != FALSE;
}
// With the handle cleared, the destructor skips the branch that destroys a window.
void forget_window(CWnd* pWnd) {
    pWnd->m_hWnd = NULL;
}

// Defined before the constant windows below, so that it outlives them.
CHandleMap<CWnd, HWND> window_map(window_alive, forget_window);

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_currentMsg{} {}

// The handle is not entered in window_map, so the destructor does not take it for an attached
// window.
CWnd::CWnd(HWND hWndConstant) : m_hWnd(hWndConstant), m_pfnSuper(NULL), m_currentMsg{} {}

// A window still attached goes with its object, as the framework does.
CWnd::~CWnd() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this) pApp->m_pMainWnd = NULL;
    // Temporary objects and the constant windows also carry a handle; only the object the map has
    // on record for it destroys the window.
    if (m_hWnd != NULL && window_map.Permanent(m_hWnd) == this) {
        // UnsubclassWindow clears m_hWnd, so the handle is kept aside. Letting go before the
        // destruction keeps the window's last messages away from an object whose derived parts are
        // already gone.
        const HWND hWnd = m_hWnd;
        UnsubclassWindow();
        if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? window_map.Permanent(hWnd) : NULL;
}

// An attached object comes first, so a window's own class answers when there is one. Otherwise the
// map makes and owns a plain CWnd, which a later call may delete once the window is dead; callers
// should neither delete it nor keep it.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == NULL) return NULL;
    if (CWnd* pWnd = window_map.Permanent(hWnd)) return pWnd;
    return window_map.Temporary(hWnd, [](HWND hTemporary) {
        CWnd* pWnd = new CWnd;
        pWnd->m_hWnd = hTemporary;
        return pWnd;
    });
}

BOOL CWnd::Attach(HWND hWndNew) {
    // Fails when this object already has a window or another object is attached to the handle.
    // m_hWnd is set only after the map has accepted the pair, so the two agree.
    if (hWndNew == NULL || m_hWnd != NULL || !window_map.Attach(hWndNew, this)) return FALSE;
    m_hWnd = hWndNew;
    return TRUE;
}

// The window itself lives on, and the object no longer destroys it.
HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd != NULL) window_map.Detach(hWnd, this);
    m_hWnd = NULL;
    return hWnd;
}

// The window's procedure becomes the framework's; the one it had answers Default().
BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes before the change of procedure: AfxWndProc finds the object by its handle,
    // and without an entry it would send messages to DefWindowProcW, past the window's former
    // procedure.
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    // m_hWnd is already valid here, but messages still go to the former procedure.
    PreSubclassWindow();
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already had AfxWndProc gets no super procedure, as calling it from
    // DefWindowProc would lead back to this object without end.
    m_pfnSuper = previous == &AfxWndProc ? NULL : previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    // An ID the parent has no control for gives a null handle, which SubclassWindow refuses.
    return pParent != NULL && SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    // The procedure is put back while m_hWnd is still known, since Detach clears it.
    if (m_pfnSuper != NULL)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = NULL;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// A window that was only attached never hears WM_NCDESTROY through the framework, so it is let
// go of here.
BOOL CWnd::DestroyWindow() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this) pApp->m_pMainWnd = NULL;
    if (m_hWnd == NULL) return FALSE;
    const HWND hWnd = m_hWnd;
    const BOOL bResult = ::DestroyWindow(hWnd);
    if (m_hWnd == hWnd && !::IsWindow(hWnd)) Detach();
    return bResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Only attached objects take part; no temporary object is made just to receive a message.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// After the last message the object lets go of its window; the application forgets it as its
// main window, and PostNcDestroy may then delete it.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // A handler may cause another message to the same window before it returns. Putting the outer
    // one back lets a later Default() pass on the right message.
    const MSG previous = pWnd->m_currentMsg;
    pWnd->m_currentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, POINT{0, 0}};
    const LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    pWnd->m_currentMsg = previous;
    // The handle is compared because a handler may already have detached the object.
    if (nMsg == WM_NCDESTROY && pWnd->m_hWnd == hWnd) {
        CWinApp* pApp = AfxGetApp();
        if (pApp != NULL && pApp->m_pMainWnd == pWnd) pApp->m_pMainWnd = NULL;
        pWnd->m_pfnSuper = NULL;
        pWnd->Detach();
        // This comes last: the object may be gone afterwards, and the result is in a local
        // variable.
        pWnd->PostNcDestroy();
    }
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != NULL) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, whatever the handler did with its own arguments. It relies
// on AfxCallWndProc having recorded the message, so it belongs inside a handler.
LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

// Commands and colour requests go through their own routes; a child hears its notifications
// before its parent's map does.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    UINT nEntryMessage = message;
    LPARAM lEntryParam = lParam;
    AFX_CTLCOLOR ctlColor{};
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        ctlColor = AFX_CTLCOLOR{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                                message - WM_CTLCOLORMSGBOX};
        nEntryMessage = WM_CTLCOLOR;
        lEntryParam = reinterpret_cast<LPARAM>(&ctlColor);
    }
    if (nEntryMessage == WM_CTLCOLOR || message == WM_DRAWITEM) {
        const HWND hWndChild = message == WM_DRAWITEM
                                   ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem
                                   : ctlColor.hWnd;
        CWnd* pChild = FromHandlePermanent(hWndChild);
        if (pChild != NULL && pChild != this &&
            pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), nEntryMessage, 0, 0);
    if (pEntry == NULL) return FALSE;
    *pResult = AfxCallMessageEntry(this, pEntry, wParam, lEntryParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    // A menu command has no control handle, so it finds no child and goes straight to OnCmdMsg.
    if (CWnd* pChild = FromHandlePermanent(hWndCtrl); pChild != NULL && pChild != this) {
        LRESULT lResult = 0;
        if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
    }
    // The low word is the ID and the high word the notification code: 0x030003E9 is ID 1001 with
    // code 0x0300, EN_CHANGE.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// A reflected colour request that answers no brush leaves the choice to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* pEntry =
            AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (pEntry == NULL) return FALSE;
        *pResult = AfxCallMessageEntry(this, pEntry, wParam, lParam);
        return TRUE;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        const AFX_MSGMAP_ENTRY* pEntry =
            AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (pEntry == NULL) return FALSE;
        AFX_CTLCOLOR ctlColor{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        const LRESULT hBrush =
            AfxCallMessageEntry(this, pEntry, 0, reinterpret_cast<LPARAM>(&ctlColor));
        if (hBrush == 0) return FALSE;
        *pResult = hBrush;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const AFX_MSGMAP_ENTRY* pEntry =
            AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_DRAWITEM, 0, 0);
        if (pEntry == NULL) return FALSE;
        *pResult = AfxCallMessageEntry(this, pEntry, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// The base handlers leave the message to the window's own procedure.
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // The exchange object carries the direction and lives only for this call, so an override must
    // not keep the pointer.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}
