/*
 * Paints a text label and answers its messages without an object behind it, as the font handle in
 * the window's extra bytes is all it keeps itself. A new text, font or enabled state leads to a
 * repaint, and WM_PAINT then draws from the window's current style, text and font.
 */
#include "platform/controls/static_control.h"

#include "platform/controls/control_paint.h"
#include "platform/gdi/gdi.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

namespace platform::controls {
namespace {

constexpr int font_offset = 0;

// Turns the SS_ style into flags for draw_text(): SS_CENTER gives DT_WORDBREAK | DT_CENTER, and a
// type not named here is aligned left.
UINT text_format(DWORD style) {
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            format |= DT_LEFT;
            break;
    }
    // DT_VCENTER works only on a single line, so wrapping is given up for it.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // Without this flag an ampersand is not shown but underlines the character after it.
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

bool shows_text(DWORD style) {
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

void paint(user::WindowManager& windows, HWND window, HDC dc) {
    gdi::Gdi& gdi = windows.gdi();
    gdi::Rect client = windows.client_rect(window).value_or(gdi::Rect{});
    const HBRUSH background = control_colors(windows, window, dc, WM_CTLCOLORSTATIC);
    if (background) gdi.fill_rect(dc, client, background);
    const auto style = static_cast<DWORD>(windows.window_long(window, GWL_STYLE, sizeof(LONG)));
    // Types that show no text still get their background, which is why this test comes after the
    // fill.
    if (!shows_text(style)) return;
    const auto font =
        reinterpret_cast<HFONT>(windows.window_long(window, font_offset, sizeof(LONG_PTR)));
    const HGDIOBJ previous = select_control_font(windows, dc, font);
    // Comes after control_colors(), because the grey of a disabled label replaces the parent's
    // text colour.
    if (!windows.is_enabled(window))
        gdi.dc(dc)->set_text_color(windows.colors().color(COLOR_GRAYTEXT));
    gdi.draw_text(dc, windows.stored_text(window), client, text_format(style));
    gdi.select_object(dc, previous);
}

}  // namespace

LRESULT CALLBACK static_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    user::WindowManager& windows = user::current_window_manager();
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = windows.begin_paint(window, paint_struct))
                paint(windows, window, dc);
            windows.end_paint(window, paint_struct);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT: {
            const LRESULT result = windows.default_window_proc(window, message, wparam, lparam);
            windows.invalidate(window, nullptr, true);
            return result;
        }
        case WM_ENABLE:
            windows.invalidate(window, nullptr, true);
            return 0;
        case WM_SETFONT:
            windows.set_window_long(window, font_offset, static_cast<LONG_PTR>(wparam),
                                    sizeof(LONG_PTR));
            // lparam says whether to redraw at once; with 0 the new font shows at the next
            // repaint.
            if (lparam) windows.invalidate(window, nullptr, true);
            return 0;
        case WM_GETFONT:
            return windows.window_long(window, font_offset, sizeof(LONG_PTR));
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return windows.default_window_proc(window, message, wparam, lparam);
    }
}

}  // namespace platform::controls
