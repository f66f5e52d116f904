#include <windows.h>

#include "platform/gdi/geometry.h"
#include "platform/panel/panel.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/message_boxes.h"
#include "platform/user/window_manager.h"

#include <optional>

namespace {

namespace gdi = platform::gdi;
using platform::user::WindowManager;

WindowManager& windows() {
    return platform::current_panel().windows();
}

gdi::Rect to_rect(const RECT& r) {
    return gdi::clamped_rect(r.left, r.top, r.right, r.bottom);
}

void store(const gdi::Rect& from, RECT* to) {
    *to = RECT{from.left, from.top, from.right, from.bottom};
}

BOOL store_if(const std::optional<gdi::Rect>& rect, LPRECT out) {
    if (!rect || !out) return FALSE;
    store(*rect, out);
    return TRUE;
}

}  // namespace

// Classes and windows.

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
    return lpWndClass ? windows().register_class(*lpWndClass) : 0;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
    return windows().unregister_class(lpClassName);
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
    return lpWndClass && windows().class_info(lpClassName, *lpWndClass);
}

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    return windows().create_window({dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth,
                                    nHeight, hWndParent, hMenu, hInstance, lpParam});
}

BOOL DestroyWindow(HWND hWnd) {
    return windows().destroy_window(hWnd);
}

BOOL IsWindow(HWND hWnd) {
    return windows().is_window(hWnd);
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    return windows().is_child(hWndParent, hWnd);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().default_window_proc(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().call_window_proc(lpPrevWndFunc, hWnd, Msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
    return windows().window_long(hWnd, nIndex, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return windows().set_window_long(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

LONG GetWindowLongW(HWND hWnd, int nIndex) {
    return static_cast<LONG>(windows().window_long(hWnd, nIndex, sizeof(LONG)));
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(windows().set_window_long(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

HWND GetParent(HWND hWnd) {
    return windows().parent(hWnd);
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    return windows().related_window(hWnd, uCmd);
}

HWND GetDesktopWindow() {
    return windows().desktop();
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    return windows().dialog_item(hDlg, nIDDlgItem);
}

int GetDlgCtrlID(HWND hWnd) {
    return windows().control_id(hWnd);
}

HWND WindowFromPoint(POINT Point) {
    return windows().window_from_point({static_cast<int>(Point.x), static_cast<int>(Point.y)});
}

int GetSystemMetrics(int nIndex) {
    return windows().system_metric(nIndex);
}

DWORD GetSysColor(int nIndex) {
    return windows().colors().color(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex) {
    return windows().colors().brush(nIndex);
}

UINT GetDoubleClickTime() {
    return platform::user::double_click_time;
}

// Text.

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    return windows().set_text(hWnd, lpString);
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    return windows().text(hWnd, lpString, nMaxCount);
}

int GetWindowTextLengthW(HWND hWnd) {
    return windows().text_length(hWnd);
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
    return windows().set_text(windows().dialog_item(hDlg, nIDDlgItem), lpString);
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int nMaxCount) {
    return static_cast<UINT>(
        windows().text(windows().dialog_item(hDlg, nIDDlgItem), lpString, nMaxCount));
}

// Places.

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    return store_if(windows().window_rect(hWnd), lpRect);
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    return store_if(windows().client_rect(hWnd), lpRect);
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    const auto origin = windows().client_origin(hWnd);
    if (!origin || !lpPoint) return FALSE;
    lpPoint->x += origin->x;
    lpPoint->y += origin->y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    const auto origin = windows().client_origin(hWnd);
    if (!origin || !lpPoint) return FALSE;
    lpPoint->x -= origin->x;
    lpPoint->y -= origin->y;
    return TRUE;
}

// A null window stands for the screen. The result packs the horizontal move in its low word and
// the vertical one in its high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    const auto from = hWndFrom ? windows().client_origin(hWndFrom) : gdi::Point{};
    const auto to = hWndTo ? windows().client_origin(hWndTo) : gdi::Point{};
    if (!from || !to || (!lpPoints && cPoints > 0)) return 0;
    const int dx = from->x - to->x;
    const int dy = from->y - to->y;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    return windows().set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return windows().move_window(hWnd, X, Y, nWidth, nHeight, bRepaint != FALSE);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    return windows().show_window(hWnd, nCmdShow);
}

BOOL IsWindowVisible(HWND hWnd) {
    return windows().is_visible(hWnd);
}

BOOL IsWindowEnabled(HWND hWnd) {
    return windows().is_enabled(hWnd);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    return windows().enable_window(hWnd, bEnable != FALSE);
}

// Messages.

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().send(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().post(hWnd, Msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
    windows().post_quit(nExitCode);
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    return lpMsg && windows().get_message(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    return lpMsg && windows().peek_message(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}

BOOL TranslateMessage(const MSG* lpMsg) {
    return lpMsg && windows().translate_message(*lpMsg);
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    return lpMsg ? windows().dispatch_message(*lpMsg) : 0;
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    return lpMsg && windows().dialogs().is_dialog_message(hDlg, *lpMsg);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().send(windows().dialog_item(hDlg, nIDDlgItem), Msg, wParam, lParam);
}

// Input.

HWND SetCapture(HWND hWnd) {
    return windows().set_capture(hWnd);
}

BOOL ReleaseCapture() {
    return windows().release_capture();
}

HWND GetCapture() {
    return windows().capture();
}

HWND SetFocus(HWND hWnd) {
    return windows().set_focus(hWnd);
}

HWND GetFocus() {
    return windows().focus();
}

HWND SetActiveWindow(HWND hWnd) {
    return windows().set_active_window(hWnd);
}

HWND GetActiveWindow() {
    return windows().active_window();
}

// Painting.

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    const std::optional<gdi::Rect> rect =
        lpRect ? std::optional<gdi::Rect>(to_rect(*lpRect)) : std::nullopt;
    return windows().invalidate(hWnd, rect ? &*rect : nullptr, bErase != FALSE);
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    const std::optional<gdi::Rect> rect =
        lpRect ? std::optional<gdi::Rect>(to_rect(*lpRect)) : std::nullopt;
    return windows().validate(hWnd, rect ? &*rect : nullptr);
}

BOOL UpdateWindow(HWND hWnd) {
    return windows().update_window(hWnd);
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    const auto rect = windows().update_rect(hWnd, bErase != FALSE);
    if (!rect) return FALSE;
    if (lpRect) store(*rect, lpRect);
    return rect->empty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpPaint) {
    return lpPaint ? windows().begin_paint(hwnd, *lpPaint) : nullptr;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    return lpPaint && windows().end_paint(hWnd, *lpPaint);
}

HDC GetDC(HWND hWnd) {
    return windows().get_dc(hWnd);
}

HDC GetWindowDC(HWND hWnd) {
    return windows().get_window_dc(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    return windows().release_dc(hWnd, hDC) ? 1 : 0;
}

// Dialogs.

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return windows().dialogs().create_indirect(lpTemplate, hInstance, hWndParent, lpDialogFunc,
                                               dwInitParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return windows().dialogs().dialog_box_indirect(hDialogTemplate, hInstance, hWndParent,
                                                   lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return windows().dialogs().dialog_box_resource(lpTemplateName, hInstance, hWndParent,
                                                   lpDialogFunc, dwInitParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    return windows().dialogs().end_dialog(hDlg, nResult);
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return windows().dialogs().default_dialog_proc(hDlg, Msg, wParam, lParam);
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    return windows().dialogs().next_tab_item(hDlg, hCtl, bPrevious != FALSE);
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    return windows().dialogs().next_group_item(hDlg, hCtl, bPrevious != FALSE);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (!lpRect) return FALSE;
    gdi::Rect rect{lpRect->left, lpRect->top, lpRect->right, lpRect->bottom};
    if (!windows().dialogs().map_dialog_rect(hDlg, rect)) return FALSE;
    store(rect, lpRect);
    return TRUE;
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return platform::current_panel().message_boxes().show(hWnd, lpText, lpCaption, uType);
}
