#pragma once

#include <winuser.h>

namespace platform::user {

// The STATIC class keeps its font in its window's extra bytes.
inline constexpr int static_extra_bytes = static_cast<int>(sizeof(LONG_PTR));

// Text, left, centred or right (SS_LEFT, SS_CENTER, SS_RIGHT), wrapped between words, in the
// colours the parent chooses with WM_CTLCOLORSTATIC; the brush it returns fills the background
// unless it is the hollow brush.
LRESULT CALLBACK static_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace platform::user
