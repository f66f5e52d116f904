#pragma once

#include "platform/user/window_class.h"

#include <winuser.h>

namespace platform::controls {

// Push buttons (drawn by the system, or by the parent with BS_OWNERDRAW through WM_DRAWITEM) and
// check boxes. A press is seen through with the capture: BN_CLICKED goes to the parent when the
// stylus is let go inside a button that still holds the press; losing the capture
// (WM_CAPTURECHANGED) forgets the press, and losing the focus forgets it too and lets go of the
// capture. A double click is a second press, except on owner-drawn
// buttons, radio buttons that are not automatic and BS_NOTIFY buttons, which report it as
// BN_DOUBLECLICKED instead; BS_NOTIFY buttons also report BN_SETFOCUS and BN_KILLFOCUS.
LRESULT CALLBACK button_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The BUTTON class keeps its state and font in its window's extra bytes.
inline constexpr user::SystemClass button_class{.name = WC_BUTTON,
                                                .proc = button_window_proc,
                                                .style = CS_DBLCLKS | CS_PARENTDC,
                                                .window_extra = 2 * sizeof(LONG_PTR)};

}  // namespace platform::controls
