#pragma once

#include "platform/gdi/geometry.h"

#include <winuser.h>

namespace platform::user {
class WindowManager;
}

namespace platform::controls {

// What the system's controls share when they paint.

// Asks the control's parent for its colours (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, ...): the
// parent sets the DC's text and background colours and mode and returns the background brush.
// A control without a parent gets the default answer.
HBRUSH control_colors(user::WindowManager& windows, HWND control, HDC dc, UINT message);
// Selects the font the control was given with WM_SETFONT (or the system font); returns the
// previous one.
HGDIOBJ select_control_font(user::WindowManager& windows, HDC dc, HFONT font);
// A one-pixel outline just inside the rectangle.
void outline(user::WindowManager& windows, HDC dc, const gdi::Rect& rect, HBRUSH brush);

}  // namespace platform::controls
