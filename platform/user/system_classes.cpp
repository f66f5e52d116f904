/*
 * Forwards messages from two plain window procedures to the current window manager, looked up at
 * each call because a WNDPROC has no room for an object pointer.
 */
#include "platform/user/system_classes.h"

#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

namespace platform::user {

LRESULT CALLBACK desktop_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return current_window_manager().default_window_proc(window, message, wparam, lparam);
}

LRESULT CALLBACK dialog_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return current_window_manager().dialogs().default_dialog_proc(window, message, wparam, lparam);
}

}  // namespace platform::user
