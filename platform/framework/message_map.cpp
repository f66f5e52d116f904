#include <afxwin.h>

namespace {

// The handler as the type its entry's macro checked it against: casting it back gives the very
// member that was named.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class Handler>
Handler handler_of(const AFX_MSGMAP_ENTRY& entry) {
    return reinterpret_cast<Handler>(entry.pfn);
}
#pragma GCC diagnostic pop

const AFX_CTLCOLOR& ctl_color_of(LPARAM lParam) {
    return *reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode,
                                            UINT nID) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (entry->nMessage == nMessage && entry->nCode == nCode && nID >= entry->nID &&
                nID <= entry->nLastID) {
                return entry;
            }
        }
    }
    return nullptr;
}

LRESULT AfxCallMessageEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, WPARAM wParam,
                            LPARAM lParam) {
    const AFX_MSGMAP_ENTRY& entry = *pEntry;
    switch (static_cast<AfxSig>(entry.nSig)) {
        case AfxSig_end:
            break;
        case AfxSig_vv:
            (pTarget->*handler_of<void (CCmdTarget::*)()>(entry))();
            return 0;
        case AfxSig_bD:
            return (pTarget->*handler_of<BOOL (CCmdTarget::*)(CDC*)>(entry))(
                CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        case AfxSig_hDWu: {
            const AFX_CTLCOLOR& ctl = ctl_color_of(lParam);
            return reinterpret_cast<LRESULT>(
                (pTarget->*handler_of<HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT)>(entry))(
                    CDC::FromHandle(ctl.hDC), CWnd::FromHandle(ctl.hWnd), ctl.nCtlType));
        }
        case AfxSig_hDu: {
            const AFX_CTLCOLOR& ctl = ctl_color_of(lParam);
            return reinterpret_cast<LRESULT>(
                (pTarget->*handler_of<HBRUSH (CCmdTarget::*)(CDC*, UINT)>(entry))(
                    CDC::FromHandle(ctl.hDC), ctl.nCtlType));
        }
        case AfxSig_vuii:
            (pTarget->*handler_of<void (CCmdTarget::*)(UINT, int, int)>(entry))(
                static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        case AfxSig_vup:
            (pTarget->*handler_of<void (CCmdTarget::*)(UINT, CPoint)>(entry))(
                static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            return 0;
        case AfxSig_vWw:
            (pTarget->*handler_of<void (CCmdTarget::*)(CWnd*)>(entry))(
                CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
            return 0;
        case AfxSig_vWl:
            (pTarget->*handler_of<void (CCmdTarget::*)(CWnd*)>(entry))(
                CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
            return 0;
        case AfxSig_viDI:
            (pTarget->*handler_of<void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT)>(entry))(
                static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            return 0;
        case AfxSig_lwl:
            return (pTarget->*handler_of<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(entry))(wParam,
                                                                                          lParam);
    }
    return 0;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (entry == nullptr) return FALSE;
    AfxCallMessageEntry(this, entry, MAKEWPARAM(nID, nCode), 0);
    return TRUE;
}
