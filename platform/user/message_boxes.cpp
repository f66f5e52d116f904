#include "platform/user/message_boxes.h"

#include "platform/gdi/gdi.h"
#include "platform/trace/trace.h"
#include "platform/user/current_window_manager.h"
#include "platform/user/window_manager.h"

#include <winuser.h>

#include <algorithm>
#include <array>
#include <span>

namespace platform::user {
namespace {

constexpr int margin = 12;
constexpr int button_width = 80;
constexpr int button_height = 26;
constexpr int button_gap = 8;

struct ButtonLabel {
    WORD id;
    const char16_t* label;
};

constexpr ButtonLabel ok{IDOK, u"OK"};
constexpr ButtonLabel cancel{IDCANCEL, u"Cancel"};
constexpr ButtonLabel abort_button{IDABORT, u"Abort"};
constexpr ButtonLabel retry{IDRETRY, u"Retry"};
constexpr ButtonLabel ignore{IDIGNORE, u"Ignore"};
constexpr ButtonLabel yes{IDYES, u"Yes"};
constexpr ButtonLabel no{IDNO, u"No"};

constexpr std::array<ButtonLabel, 1> ok_set{ok};
constexpr std::array<ButtonLabel, 2> ok_cancel_set{ok, cancel};
constexpr std::array<ButtonLabel, 3> abort_retry_ignore_set{abort_button, retry, ignore};
constexpr std::array<ButtonLabel, 3> yes_no_cancel_set{yes, no, cancel};
constexpr std::array<ButtonLabel, 2> yes_no_set{yes, no};
constexpr std::array<ButtonLabel, 2> retry_cancel_set{retry, cancel};

std::span<const ButtonLabel> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return ok_cancel_set;
        case MB_ABORTRETRYIGNORE:
            return abort_retry_ignore_set;
        case MB_YESNOCANCEL:
            return yes_no_cancel_set;
        case MB_YESNO:
            return yes_no_set;
        case MB_RETRYCANCEL:
            return retry_cancel_set;
        default:
            return ok_set;
    }
}

std::size_t default_index(UINT type, std::size_t count) {
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < count ? index : 0;
}

// Pixels to dialog units, rounded up so that nothing comes out smaller than it was measured.
short units_x(int pixels, gdi::Size base) {
    return static_cast<short>((pixels * 4 + base.cx - 1) / base.cx);
}
short units_y(int pixels, gdi::Size base) {
    return static_cast<short>((pixels * 8 + base.cy - 1) / base.cy);
}

// The box's procedure: a button ends the box with its ID; Escape (IDCANCEL without a Cancel
// button) ends an OK box with IDOK and is ignored by the others. The initial value packs the
// Escape answer and the default button.
INT_PTR CALLBACK message_box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    WindowManager& windows = current_window_manager();
    switch (message) {
        case WM_INITDIALOG: {
            windows.set_window_long(box, DWLP_USER, LOWORD(lparam), sizeof(LONG_PTR));
            windows.send(box, DM_SETDEFID, HIWORD(lparam), 0);
            windows.set_focus(windows.dialog_item(box, HIWORD(lparam)));
            return FALSE;
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wparam);
            if (windows.dialog_item(box, id)) {
                windows.dialogs().end_dialog(box, id);
            } else if (id == IDCANCEL) {
                if (const LONG_PTR escape = windows.window_long(box, DWLP_USER, sizeof(LONG_PTR)))
                    windows.dialogs().end_dialog(box, escape);
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

MessageBoxes::MessageBoxes(trace::Trace& trace, WindowManager& windows)
    : m_trace(trace), m_windows(windows) {}

int MessageBoxes::show(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    m_trace.record({{"event", "message_box"},
                    {"text", trace::text_value(text)},
                    {"caption", trace::text_value(caption)},
                    {"type", type}});
    m_shown.push_back({owner, text ? text : u"", caption ? caption : u"", type});
    if (m_console) m_console(m_shown.back());

    const int first = buttons_of(type).front().id;
    const HWND box = create_box(owner, m_shown.back());
    if (!box) return first;
    centre(box, owner);
    const std::optional<INT_PTR> answer = m_windows.dialogs().run_modal(box);
    return answer ? static_cast<int>(*answer) : first;
}

// Laid out in pixels with the system font, then written as a dialog template.
HWND MessageBoxes::create_box(HWND owner, const MessageBoxRecord& box) {
    gdi::Gdi& gdi = m_windows.gdi();
    const gdi::Size base = m_windows.dialogs().base_units(nullptr);
    const std::span<const ButtonLabel> buttons = buttons_of(box.type);
    const int count = static_cast<int>(buttons.size());
    const int row_width = count * button_width + (count - 1) * button_gap;
    const int screen_width = m_windows.system_metric(SM_CXSCREEN);

    const HDC dc = gdi.create_compatible_dc(nullptr);
    gdi::Rect text{0, 0, std::max(row_width, screen_width * 3 / 4 - 2 * margin), 0};
    gdi.draw_text(dc, box.text, text, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // The caption is shown whole when the screen allows.
    SIZE caption{};
    gdi.get_text_extent_ex_point(dc, box.caption, -1, nullptr, nullptr, &caption);
    gdi.delete_dc(dc);

    const int client_width = std::min(
        std::max({text.width(), row_width, static_cast<int>(caption.cx) + margin}) + 2 * margin,
        screen_width - 2 * margin);
    const int client_height = margin + text.height() + margin + button_height + margin;

    resources::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.ex_style = (box.type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    dialog.cx = units_x(client_width, base);
    dialog.cy = units_y(client_height, base);
    dialog.title = box.caption;

    resources::DialogItem label;
    label.id = static_cast<DWORD>(-1);
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.x = units_x(margin, base);
    label.y = units_y(margin, base);
    label.cx = units_x(text.width(), base);
    label.cy = units_y(text.height(), base);
    label.class_name = WC_STATIC;
    label.title = box.text;
    dialog.items.push_back(std::move(label));

    const std::size_t chosen = default_index(box.type, buttons.size());
    const int row_left = (client_width - row_width) / 2;
    for (int i = 0; i < count; ++i) {
        resources::DialogItem button;
        button.id = buttons[static_cast<std::size_t>(i)].id;
        button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                       (static_cast<std::size_t>(i) == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        button.x = units_x(row_left + i * (button_width + button_gap), base);
        button.y = units_y(client_height - margin - button_height, base);
        button.cx = units_x(button_width, base);
        button.cy = units_y(button_height, base);
        button.class_name = WC_BUTTON;
        button.title = buttons[static_cast<std::size_t>(i)].label;
        dialog.items.push_back(std::move(button));
    }
    const WORD escape = (box.type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
    return m_windows.dialogs().create(dialog, nullptr, owner, message_box_proc,
                                      MAKELPARAM(escape, buttons[chosen].id));
}

void MessageBoxes::centre(HWND box, HWND owner) {
    const gdi::Rect place = m_windows.window_rect(box).value_or(gdi::Rect{});
    const int screen_width = m_windows.system_metric(SM_CXSCREEN);
    const int screen_height = m_windows.system_metric(SM_CYSCREEN);
    gdi::Rect over{0, 0, screen_width, screen_height};
    if (owner && m_windows.is_visible(owner)) over = m_windows.window_rect(owner).value_or(over);
    const int x = (over.left + over.right - place.width()) / 2;
    const int y = (over.top + over.bottom - place.height()) / 2;
    m_windows.set_window_pos(box, nullptr,
                             std::clamp(x, 0, std::max(0, screen_width - place.width())),
                             std::clamp(y, 0, std::max(0, screen_height - place.height())), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform::user
