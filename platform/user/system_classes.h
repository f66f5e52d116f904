/*
 * Describes the two window classes that the window manager's constructor registers ahead of the
 * controls' classes. The procedures are only declared here, since a constexpr description needs no
 * more than their addresses.
 */
#pragma once

#include "platform/user/window_class.h"

#include <winuser.h>

namespace platform::user {

// The desktop's and the dialogs' classes, registered by the window manager with fixed atoms.
inline constexpr const char16_t* desktop_class_name = u"#32769";
inline constexpr ATOM desktop_class_atom = 0x8001;
inline constexpr const char16_t* dialog_class_name = u"#32770";
inline constexpr ATOM dialog_class_atom = 0x8002;

LRESULT CALLBACK desktop_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK dialog_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// COLOR_BACKGROUND is 1, so the class stores 2, which SystemColors::class_brush turns back into
// index 1.
inline constexpr SystemClass desktop_class{.name = desktop_class_name,
                                           .proc = desktop_window_proc,
                                           .background_color = COLOR_BACKGROUND + 1,
                                           .atom = desktop_class_atom};
// With no background colour the class brush stays null. DLGWINDOWEXTRA sizes each dialog's extra
// bytes.
inline constexpr SystemClass dialog_class{.name = dialog_class_name,
                                          .proc = dialog_window_proc,
                                          .style = CS_DBLCLKS,
                                          .window_extra = DLGWINDOWEXTRA,
                                          .atom = dialog_class_atom};

}  // namespace platform::user
