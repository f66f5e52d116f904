#pragma once

#include "platform/user/window_class.h"

#include <winuser.h>

namespace platform::controls {

// Text, left, centred or right (SS_LEFT, SS_CENTER, SS_RIGHT), wrapped between words, in the
// colours the parent chooses with WM_CTLCOLORSTATIC; the brush it returns fills the background
// unless it is the hollow brush.
LRESULT CALLBACK static_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The STATIC class keeps its font in its window's extra bytes.
inline constexpr user::SystemClass static_class{.name = WC_STATIC,
                                                .proc = static_window_proc,
                                                .style = CS_PARENTDC,
                                                .window_extra = sizeof(LONG_PTR)};

}  // namespace platform::controls
