#pragma once

#include <winuser.h>

namespace platform::user {

// The desktop's and the dialogs' classes, registered by the window manager with fixed atoms.
inline constexpr const char16_t* desktop_class_name = u"#32769";
inline constexpr ATOM desktop_class_atom = 0x8001;
inline constexpr const char16_t* dialog_class_name = u"#32770";
inline constexpr ATOM dialog_class_atom = 0x8002;

// Both reach the current panel's window manager.
LRESULT CALLBACK desktop_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK dialog_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform::user
