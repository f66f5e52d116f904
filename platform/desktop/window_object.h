#pragma once

#include "platform/gdi/geometry.h"

#include <winuser.h>

namespace platform::desktop {

// The shell's windows each belong to an object, handed over as the creation parameter and kept
// in the window's extra bytes: the way a window procedure, called with nothing but the window,
// finds its object. Messages before the object is known, and after it is let go, get the
// default handling.
template <class Object>
LRESULT CALLBACK object_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(window, 0));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, 0, 0);
    if (!object) return DefWindowProcW(window, message, wparam, lparam);
    return object->handle(window, message, wparam, lparam);
}

// Registers the class of an object's windows once for the panel.
template <class Object>
void register_object_class(LPCWSTR name, UINT style, HBRUSH background) {
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, name, &existing)) return;
    WNDCLASSW window_class{};
    window_class.style = style;
    window_class.lpfnWndProc = object_window_proc<Object>;
    window_class.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClassW(&window_class);
}

// A rectangle of the desktop's geometry as the Win32 calls take it.
inline RECT win32_rect(const gdi::Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace platform::desktop
