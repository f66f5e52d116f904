/*
 * Holds the painting steps that the controls share. control_colors() and select_control_font()
 * change the DC they are given, so they have to run before any text is drawn, and the caller puts
 * the previous font back.
 */
#include "platform/controls/control_paint.h"

#include "platform/gdi/gdi.h"
#include "platform/user/window_manager.h"

namespace platform::controls {

HBRUSH control_colors(user::WindowManager& windows, HWND control, HDC dc, UINT message) {
    const HWND parent = windows.parent(control);
    const auto wparam = reinterpret_cast<WPARAM>(dc);
    const auto lparam = reinterpret_cast<LPARAM>(control);
    const LRESULT brush = parent ? windows.send(parent, message, wparam, lparam)
                                 : windows.default_window_proc(control, message, wparam, lparam);
    return reinterpret_cast<HBRUSH>(brush);
}

HGDIOBJ select_control_font(user::WindowManager& windows, HDC dc, HFONT font) {
    gdi::Gdi& gdi = windows.gdi();
    return gdi.select_object(dc, font ? font : gdi.get_stock_object(SYSTEM_FONT));
}

void outline(user::WindowManager& windows, HDC dc, const gdi::Rect& r, HBRUSH brush) {
    gdi::Gdi& gdi = windows.gdi();
    // The right and bottom edges lie outside the rectangle, hence the - 1: with edges at 0 and 10,
    // the right strip covers x = 9.
    gdi.fill_rect(dc, {r.left, r.top, r.right, r.top + 1}, brush);
    gdi.fill_rect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush);
    gdi.fill_rect(dc, {r.left, r.top, r.left + 1, r.bottom}, brush);
    gdi.fill_rect(dc, {r.right - 1, r.top, r.right, r.bottom}, brush);
}

}  // namespace platform::controls
