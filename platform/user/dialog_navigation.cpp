// A dialog's keyboard: Return, Escape, Tab and the arrows, the tab and group order they move
// the focus through, and the push button that shows the default look as the focus moves.
#include "platform/user/dialog_manager.h"

#include "platform/user/window_manager.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

bool is_arrow(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

constexpr std::size_t nowhere = static_cast<std::size_t>(-1);

}  // namespace

DWORD DialogManager::style_of(HWND window) const {
    return static_cast<DWORD>(m_windows.window_long(window, GWL_STYLE, sizeof(LONG)));
}

// By the styles the controls were given, not by whether the dialog is shown yet.
bool DialogManager::can_focus(HWND control) const {
    const DWORD style = style_of(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool DialogManager::is_push_button(HWND control) {
    return control && (m_windows.send(control, WM_GETDLGCODE, 0, 0) &
                       (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// A child that can take the focus and holds controls of its own (WS_EX_CONTROLPARENT) is walked
// through instead of stopped at: the dialog's controls and its own are one order.
void DialogManager::add_in_order(HWND parent, std::vector<Stop>& order) const {
    for (HWND child = m_windows.related_window(parent, GW_CHILD); child;
         child = m_windows.related_window(child, GW_HWNDNEXT)) {
        const std::size_t at = order.size();
        const bool holds_controls =
            (m_windows.window_long(child, GWL_EXSTYLE, sizeof(LONG)) & WS_EX_CONTROLPARENT) &&
            can_focus(child);
        order.push_back({child, holds_controls, (style_of(child) & WS_GROUP) != 0, at + 1});
        if (holds_controls) {
            add_in_order(child, order);
            order[at].end = order.size();
        }
    }
}

std::vector<DialogManager::Stop> DialogManager::navigation_order(HWND dialog) const {
    std::vector<Stop> order;
    add_in_order(dialog, order);
    return order;
}

// The entry of the control, or of the child of the dialog's order that holds it.
std::size_t DialogManager::position_of(const std::vector<Stop>& order, HWND control) const {
    for (HWND window = control; window && m_windows.is_window(window);
         window = m_windows.parent(window)) {
        const auto it = std::find_if(order.begin(), order.end(),
                                     [window](const Stop& stop) { return stop.window == window; });
        if (it != order.end()) return static_cast<std::size_t>(it - order.begin());
        if (!(style_of(window) & WS_CHILD)) break;
    }
    return nowhere;
}

// A group runs from an entry with WS_GROUP up to the next one, going round past the last entry
// to the first: controls before the first WS_GROUP belong to the last group. Without any
// WS_GROUP the whole order is one group.
std::vector<std::size_t> DialogManager::group_at(const std::vector<Stop>& order,
                                                 std::size_t at) const {
    const std::size_t count = order.size();
    std::size_t start = 0;
    for (std::size_t back = 0; back < count; ++back) {
        const std::size_t index = (at + count - back) % count;
        if (order[index].starts_group) {
            start = index;
            break;
        }
    }
    std::vector<std::size_t> members{start};
    for (std::size_t step = 1; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        if (order[index].starts_group) break;
        members.push_back(index);
    }
    return members;
}

// With no control (or the dialog itself) the search going on starts before the first control
// and the one going back after the last, as the device's dialog manager documents it. A
// control the order does not hold starts the search there too, but is returned when nothing
// qualifies. A control parent that starts the search is passed over with all it holds.
HWND DialogManager::next_tab_item(HWND dialog, HWND control, bool previous) const {
    if (control == dialog) control = nullptr;
    const std::vector<Stop> order = navigation_order(dialog);
    const std::size_t count = order.size();
    const std::size_t at = control ? position_of(order, control) : nowhere;
    for (std::size_t step = 0; step < count; ++step) {
        std::size_t index;
        if (at == nowhere)
            index = previous ? count - 1 - step : step;
        else
            index = previous ? (at + count - 1 - step) % count : (order[at].end + step) % count;
        const Stop& stop = order[index];
        if (!stop.holds_controls && (style_of(stop.window) & WS_TABSTOP) && can_focus(stop.window))
            return stop.window;
    }
    return control;
}

std::vector<HWND> DialogManager::group_of(HWND dialog, HWND control) const {
    const std::vector<Stop> order = navigation_order(dialog);
    const std::size_t at = position_of(order, control);
    if (at == nowhere || order[at].window != control) return {};
    std::vector<HWND> members;
    for (std::size_t index : group_at(order, at))
        if (!order[index].holds_controls) members.push_back(order[index].window);
    return members;
}

// Within the control's group, going round it. A control parent that starts the search is passed
// over with what it holds going on; going back it gives the group's last control, as the walk
// through the group that the system makes comes to that one last.
HWND DialogManager::next_group_item(HWND dialog, HWND control, bool previous) const {
    if (control == dialog) control = nullptr;
    const std::vector<Stop> order = navigation_order(dialog);
    if (order.empty()) return nullptr;
    const auto qualifies = [&](std::size_t index) {
        return !order[index].holds_controls && can_focus(order[index].window);
    };
    std::size_t at = control ? position_of(order, control) : nowhere;
    if (control && at == nowhere) return nullptr;
    // Without a control, the group of the first control from that control on (of the last one
    // from it back, going back).
    const bool inclusive = !control;
    if (!control) at = previous ? order.size() - 1 : 0;

    const std::vector<std::size_t> group = group_at(order, at);
    const std::size_t count = group.size();
    const std::size_t place =
        static_cast<std::size_t>(std::find(group.begin(), group.end(), at) - group.begin());
    if (!inclusive && order[at].holds_controls && previous) {
        for (auto it = group.rbegin(); it != group.rend(); ++it)
            if (qualifies(*it)) return order[*it].window;
        return control;
    }
    const auto inside_start = [&](std::size_t index) {
        return !inclusive && index > at && index < order[at].end;
    };
    for (std::size_t step = inclusive ? 0 : 1; step < count; ++step) {
        const std::size_t index =
            group[previous ? (place + count - step) % count : (place + step) % count];
        if (!inside_start(index) && qualifies(index)) return order[index].window;
    }
    return control;
}

// The push button given the focus through the dialog shows the default look; a control of any
// other kind gives it back to the dialog's default button. Every other push button is drawn
// plain.
void DialogManager::show_default_look(HWND dialog, HWND chosen) {
    for (const Stop& stop : navigation_order(dialog)) {
        if (stop.holds_controls || stop.window == chosen) continue;
        if (m_windows.send(stop.window, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            m_windows.send(stop.window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (chosen && (m_windows.send(chosen, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        m_windows.send(chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// WM_NEXTDLGCTL: the control named by handle, or the next (previous) tab stop after the focus.
void DialogManager::move_focus(HWND dialog, WPARAM wparam, LPARAM lparam) {
    const HWND target = LOWORD(lparam) ? reinterpret_cast<HWND>(wparam)
                                       : next_tab_item(dialog, m_windows.focus(), wparam != 0);
    if (!target || !m_windows.is_window(target)) return;
    m_windows.set_focus(target);
    show_default_look(dialog, is_push_button(target)
                                  ? target
                                  : m_windows.dialog_item(dialog, state_of(dialog).default_id));
}

// Return: the focused push button when it shows the default look (the focus came to it through
// the dialog, or it is a default push button), else the dialog's default ID, its control given
// when there is one and nothing sent while that control is disabled, else IDOK.
void DialogManager::press_default(HWND dialog) {
    const HWND focus = m_windows.focus();
    if (focus && m_windows.is_child(dialog, focus) &&
        (m_windows.send(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        m_windows.send(dialog, WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(m_windows.control_id(focus)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(focus));
        return;
    }
    const LRESULT answer = m_windows.send(dialog, DM_GETDEFID, 0, 0);
    const WORD id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : static_cast<WORD>(IDOK);
    const HWND button = m_windows.dialog_item(dialog, id);
    if (HIWORD(answer) == DC_HASDEFID && button && !m_windows.is_enabled(button)) return;
    m_windows.send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

bool DialogManager::dialog_keys(HWND dialog, MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR) return false;
    const LRESULT code = m_windows.send(message.hwnd, WM_GETDLGCODE, message.wParam,
                                        reinterpret_cast<LPARAM>(&message));
    if (code & DLGC_WANTALLKEYS) return false;
    const bool tab = message.wParam == VK_TAB && !(code & DLGC_WANTTAB);
    const bool dialog_key = tab || message.wParam == VK_RETURN || message.wParam == VK_ESCAPE;
    if (message.message == WM_CHAR) return dialog_key;
    if (tab) {
        m_windows.send(dialog, WM_NEXTDLGCTL, 0, 0);
    } else if (message.wParam == VK_RETURN) {
        press_default(dialog);
    } else if (message.wParam == VK_ESCAPE) {
        press(dialog, IDCANCEL);
    } else if (is_arrow(message.wParam) && !(code & DLGC_WANTARROWS)) {
        arrow_key(dialog, message.wParam);
        return true;
    }
    return dialog_key;
}

// Left and Up go back, Right and Down on, within the focused control's group; the focus moves
// as it does for Tab. An automatic radio button reached this way is checked, as a tap would.
void DialogManager::arrow_key(HWND dialog, WPARAM key) {
    const HWND focus = m_windows.focus();
    const HWND next = next_group_item(dialog, focus, key == VK_LEFT || key == VK_UP);
    if (!next || next == focus) return;
    m_windows.send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    if ((m_windows.send(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        m_windows.send(next, BM_CLICK, 0, 0);
}

// A message for a window that is gone, or for one outside the dialog, is not the dialog's.
bool DialogManager::is_dialog_message(HWND dialog, MSG& message) {
    if (!dialog || !message.hwnd || !m_windows.is_window(dialog) ||
        !m_windows.is_window(message.hwnd) ||
        (message.hwnd != dialog && !m_windows.is_child(dialog, message.hwnd)))
        return false;
    if (dialog_keys(dialog, message)) return true;
    m_windows.translate_message(message);
    m_windows.dispatch_message(message);
    return true;
}

}  // namespace platform::user
