#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/region.h"
#include "platform/user/window_class.h"

#include <winuser.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::user {

// One window: what its handle stands for. Top-level windows are children of the desktop and
// may have an owner; child windows have a parent and an ID.
struct Window {
    HWND handle = nullptr;
    const WindowClass* window_class = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    LONG_PTR id = 0;
    LONG_PTR user_data = 0;
    HINSTANCE instance = nullptr;
    // The class's cbWndExtra bytes, zero at creation.
    std::vector<std::byte> extra;
    std::u16string text;
    // The window rectangle in the parent's client coordinates (the screen's for top-level
    // windows).
    gdi::Rect rect;
    HWND parent = nullptr;
    HWND owner = nullptr;
    // Top of the z-order first.
    std::vector<HWND> children;
    // What needs painting, in client coordinates, and whether its background needs erasing
    // first; the frame is redrawn as a whole.
    gdi::Region update;
    bool erase_pending = false;
    bool frame_pending = false;
    HICON big_icon = nullptr;
    HICON small_icon = nullptr;
    // Set once DestroyWindow has begun, so that the window is not destroyed twice.
    bool destroying = false;
};

}  // namespace platform::user
