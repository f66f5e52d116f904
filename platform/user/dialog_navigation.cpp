// A dialog's keyboard: Return, Escape, Tab and the arrows, and the tab and group order they move
// the focus through.
#include "platform/user/dialog_manager.h"

#include "platform/user/window_manager.h"

#include <algorithm>
#include <vector>

namespace platform::user {
namespace {

bool is_arrow(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// The first of the items after `from` (from the first one when `from` is not among them) that
// is accepted, going round to the first after the last.
template <class Accepts>
HWND first_going_round(const std::vector<HWND>& items, HWND from, Accepts accepts) {
    const auto at = std::find(items.begin(), items.end(), from);
    const std::size_t start = at == items.end() ? 0 : (at - items.begin()) + 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HWND candidate = items[(start + i) % items.size()];
        if (accepts(candidate)) return candidate;
    }
    return nullptr;
}

}  // namespace

// Return presses the focused push button, else the default one; Escape presses IDCANCEL.
WORD DialogManager::default_button(HWND dialog, HWND focus) {
    if (focus && m_windows.is_child(dialog, focus) &&
        (m_windows.send(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return static_cast<WORD>(m_windows.control_id(focus));
    const LRESULT id = m_windows.send(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : static_cast<WORD>(IDOK);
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
        if (const HWND next = next_tab_item(dialog, m_windows.focus(), false))
            m_windows.set_focus(next);
    } else if (message.wParam == VK_RETURN) {
        press(dialog, default_button(dialog, m_windows.focus()));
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
    if (!next || next == direct_child(dialog, focus)) return;
    m_windows.set_focus(next);
    const auto style = static_cast<DWORD>(m_windows.window_long(next, GWL_STYLE, sizeof(LONG)));
    if ((m_windows.send(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        m_windows.send(next, BM_CLICK, 0, 0);
}

bool DialogManager::is_dialog_message(HWND dialog, MSG& message) {
    if (!message.hwnd || !dialog ||
        (message.hwnd != dialog && !m_windows.is_child(dialog, message.hwnd)))
        return false;
    if (dialog_keys(dialog, message)) return true;
    m_windows.translate_message(message);
    m_windows.dispatch_message(message);
    return true;
}

std::vector<HWND> DialogManager::children(HWND dialog) const {
    std::vector<HWND> found;
    for (HWND child = m_windows.related_window(dialog, GW_CHILD); child;
         child = m_windows.related_window(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

HWND DialogManager::direct_child(HWND dialog, HWND control) const {
    while (control && m_windows.is_window(control) && m_windows.parent(control) != dialog)
        control = m_windows.parent(control);
    return control && m_windows.is_window(control) ? control : nullptr;
}

// By the styles the controls were given, not by whether the dialog is shown yet.
bool DialogManager::can_focus(HWND control) const {
    const auto style = static_cast<DWORD>(m_windows.window_long(control, GWL_STYLE, sizeof(LONG)));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The visible, enabled WS_TABSTOP controls in z-order, which is the template's order.
HWND DialogManager::next_tab_item(HWND dialog, HWND control, bool previous) const {
    std::vector<HWND> items = children(dialog);
    if (previous) std::reverse(items.begin(), items.end());
    return first_going_round(items, direct_child(dialog, control), [this](HWND candidate) {
        return (m_windows.window_long(candidate, GWL_STYLE, sizeof(LONG)) & WS_TABSTOP) &&
               can_focus(candidate);
    });
}

std::vector<HWND> DialogManager::group_of(HWND dialog, HWND control) const {
    const std::vector<HWND> items = children(dialog);
    const auto at = std::find(items.begin(), items.end(), control);
    if (at == items.end()) return {};
    const auto starts_group = [this](HWND child) {
        return (m_windows.window_long(child, GWL_STYLE, sizeof(LONG)) & WS_GROUP) != 0;
    };
    auto first = at;
    while (first != items.begin() && !starts_group(*first)) --first;
    const auto end = std::find_if(at + 1, items.end(), starts_group);
    return {first, end};
}

HWND DialogManager::next_group_item(HWND dialog, HWND control, bool previous) const {
    const HWND from = direct_child(dialog, control);
    HWND member = from;
    if (!member) {
        const std::vector<HWND> items = children(dialog);
        if (items.empty()) return nullptr;
        member = previous ? items.back() : items.front();
    }
    std::vector<HWND> group = group_of(dialog, member);
    if (previous) std::reverse(group.begin(), group.end());
    const HWND next =
        first_going_round(group, from, [this](HWND candidate) { return can_focus(candidate); });
    return next ? next : from;
}

}  // namespace platform::user
