#pragma once

#include <winuser.h>

namespace platform::user {
class WindowManager;
}

namespace platform::commdlg {

// The open dialog's file-name field: one line of text kept as the window's text. Typed
// characters (WM_CHAR) are added at the end, backspace takes the last one away, and a caret
// after the text shows while the field has the focus. The up and down keys go on to the parent
// as WM_KEYDOWN, so that the dialog can move through its list.
inline constexpr const char16_t* open_dialog_field_class = u"VantrelFileNameField";

// Registers the field's class with the window manager when it has not been yet.
void register_open_dialog_field(user::WindowManager& windows);

}  // namespace platform::commdlg
