/*
 * Implements the dialog's one-line file-name field, which is edited at its end only: characters
 * are added or removed there, or replace the whole text when it is selected. The window manager
 * keeps the text, and two slots in the window's extra bytes keep the font and the selected flag,
 * so there is no object per field. Input and focus messages change the text or the flag and
 * invalidate the window, and paint draws from that state. Up and down keys go on to the parent,
 * which moves the list's selection.
 */
#include "platform/commdlg/open_dialog_field.h"

#include "platform/controls/control_paint.h"
#include "platform/gdi/gdi.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

#include <algorithm>
#include <string>

namespace platform::commdlg {
namespace {

// Byte offsets of two pointer-sized slots in the window's extra bytes; field_class must reserve
// room for both.
constexpr int font_offset = 0;
// The whole text is selected when the field gets the focus, so that typing replaces it.
constexpr int selected_offset = sizeof(LONG_PTR);
constexpr int padding = 3;
// Limits typing alone; text set by the dialog is not cut to it.
constexpr std::size_t max_length = MAX_PATH;

bool is_selected(const user::WindowManager& windows, HWND field) {
    return windows.window_long(field, selected_offset, sizeof(LONG_PTR)) != 0;
}

void set_selected(user::WindowManager& windows, HWND field, bool selected) {
    windows.set_window_long(field, selected_offset, selected, sizeof(LONG_PTR));
}

void paint(user::WindowManager& windows, HWND field, HDC dc) {
    gdi::Gdi& gdi = windows.gdi();
    const user::SystemColors& colors = windows.colors();
    const gdi::Rect client = windows.client_rect(field).value_or(gdi::Rect{});
    const HBRUSH background = controls::control_colors(windows, field, dc, WM_CTLCOLOREDIT);
    gdi.fill_rect(dc, client, background ? background : colors.brush(COLOR_WINDOW));
    controls::outline(windows, dc, client, colors.brush(COLOR_WINDOWFRAME));
    const auto font =
        reinterpret_cast<HFONT>(windows.window_long(field, font_offset, sizeof(LONG_PTR)));
    // The font selected before is put back on both ways out of this function, the early return for
    // selected text included.
    const HGDIOBJ previous = controls::select_control_font(windows, dc, font);
    const std::u16string_view text = windows.stored_text(field);
    const bool focused = windows.focus() == field;
    SIZE extent{};
    // Empty text is measured as a space to get a line height for the caret; its width is then
    // taken as 0.
    gdi.get_text_extent_ex_point(dc, text.empty() ? u" " : text, -1, nullptr, nullptr, &extent);
    const int text_width = text.empty() ? 0 : static_cast<int>(extent.cx);
    // A text longer than the field shows its end, where the caret is.
    const int room = client.width() - 2 * padding - 1;
    // In a field 100 wide the room is 100 - 6 - 1 = 93, the 1 being the caret's column. Text 120
    // wide starts at 3 - 27 = -24 and ends at 96, with the caret from 96 to 97; text that fits
    // starts at 3.
    const int left = padding - std::max(0, text_width - room);
    gdi::Rect line{left, padding, client.width() - padding, client.height() - padding};
    gdi.dc(dc)->set_bk_mode(TRANSPARENT);
    if (focused && is_selected(windows, field)) {
        const int top = (client.height() - static_cast<int>(extent.cy)) / 2;
        // Long text can start left of the field, so the highlight begins at 1 at the least and
        // leaves the first column of the outline visible. Selected text has no caret.
        gdi.fill_rect(
            dc, {std::max(left, 1), top, left + text_width, top + static_cast<int>(extent.cy)},
            colors.brush(COLOR_HIGHLIGHT));
        gdi.dc(dc)->set_text_color(colors.color(COLOR_HIGHLIGHTTEXT));
        gdi.draw_text(dc, text, line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        gdi.select_object(dc, previous);
        return;
    }
    gdi.draw_text(dc, text, line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (focused) {
        const int caret_x = left + text_width;
        const int caret_top = (client.height() - static_cast<int>(extent.cy)) / 2;
        gdi.fill_rect(dc,
                      {caret_x, caret_top, caret_x + 1, caret_top + static_cast<int>(extent.cy)},
                      colors.brush(COLOR_WINDOWTEXT));
    }
    gdi.select_object(dc, previous);
}

LRESULT CALLBACK field_proc(HWND field, UINT message, WPARAM wparam, LPARAM lparam) {
    user::WindowManager& windows = user::current_window_manager();
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            if (const HDC dc = windows.begin_paint(field, paint_struct)) paint(windows, field, dc);
            windows.end_paint(field, paint_struct);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reports the background as erased, since paint fills the whole client area itself.
            return 1;
        case WM_CHAR: {
            std::u16string text(windows.stored_text(field));
            const auto unit = static_cast<char16_t>(wparam);
            // Backspace is the one control character acted on; Enter, Tab, Escape and 0x7F are
            // dropped.
            const bool editing = unit == u'\b' || (unit >= u' ' && unit != 0x7F);
            if (!editing) return 0;
            // With "abc" selected, "x" gives "x" and backspace gives nothing; unselected, they
            // give "abcx" and "ab". The flag is not cleared here, as the WM_SETTEXT case does that
            // and repaints.
            if (is_selected(windows, field)) {
                text.clear();
            } else if (unit == u'\b') {
                if (text.empty()) return 0;
                text.pop_back();
            }
            if (unit != u'\b' && text.size() < max_length) text.push_back(unit);
            windows.set_text(field, text.c_str());
            return 0;
        }
        case WM_LBUTTONDOWN:
            // A tap puts the caret at the end of the text instead of selecting it.
            windows.set_focus(field);
            // Must follow set_focus, because gaining the focus sets the flag.
            set_selected(windows, field, false);
            windows.invalidate(field, nullptr, true);
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_UP || wparam == VK_DOWN)
                if (const HWND parent = windows.parent(field))
                    windows.send(parent, WM_KEYDOWN, wparam, lparam);
            return 0;
        case WM_SETTEXT: {
            set_selected(windows, field, false);
            const LRESULT result = windows.default_window_proc(field, message, wparam, lparam);
            windows.invalidate(field, nullptr, true);
            return result;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Losing the focus clears the flag, and empty text is not marked as selected on
            // gaining it.
            set_selected(windows, field,
                         message == WM_SETFOCUS && !windows.stored_text(field).empty());
            windows.invalidate(field, nullptr, true);
            return 0;
        case WM_ENABLE:
            windows.invalidate(field, nullptr, true);
            return 0;
        case WM_SETFONT:
            // Keeps the handle without owning it: the font is not deleted here and must stay valid
            // while the field uses it. A nonzero lparam asks for a redraw.
            windows.set_window_long(field, font_offset, static_cast<LONG_PTR>(wparam),
                                    sizeof(LONG_PTR));
            if (lparam) windows.invalidate(field, nullptr, true);
            return 0;
        case WM_GETFONT:
            return windows.window_long(field, font_offset, sizeof(LONG_PTR));
        case WM_GETDLGCODE:
            // Asks the dialog manager for characters and arrows, which it would otherwise use to
            // move between controls. Tab and Enter are not asked for, so they keep their dialog
            // meaning.
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        default:
            return windows.default_window_proc(field, message, wparam, lparam);
    }
}

constexpr user::SystemClass field_class{
    .name = open_dialog_field_class, .proc = field_proc, .window_extra = 2 * sizeof(LONG_PTR)};

}  // namespace

void register_open_dialog_field(user::WindowManager& windows) {
    windows.register_system_class(field_class);
}

}  // namespace platform::commdlg
