/*
 * Serves a test's list of actions to the window manager as stylus, character and key events, one
 * for each request. A DialogInput registers itself with the current panel, so it must be created
 * while that panel exists and stay alive until the dialog has closed. When its event queue is
 * empty it expands the next action, looking up the controls in the window that is active at that
 * moment. The reading helpers use the same lookup, so they describe the dialog only while it is
 * active, as within an Inspect step.
 */
#pragma once

// Input for the open dialog's tests: what a test does to the dialog, turned into input events
// only when the panel asks for the next one, so that taps land where the dialog's controls are
// by then.
#include <windows.h>

#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/file_list.h"
#include "platform/user/open_dialog.h"
#include "platform/user/window_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace open_dialog_test {

using platform::input::InputEvent;
using platform::user::file_list_of;
using platform::user::FileList;

struct TapRow {
    std::u16string name;  // the entry's name; ".." for the way up
};
struct TapControl {
    int id;
};
struct TapScroll {
    bool down;
};
// Sent as one event for each UTF-16 unit, so a character outside the basic plane gives two.
struct Type {
    std::u16string text;
};
struct Press {
    unsigned key;
};
// Produces no event; the check runs between the events of its neighbours.
struct Inspect {
    std::function<void()> check;
};
using Action = std::variant<TapRow, TapControl, TapScroll, Type, Press, Inspect>;

inline HWND dialog_window() {
    return GetActiveWindow();
}

inline FileList* dialog_list() {
    return file_list_of(GetDlgItem(dialog_window(), platform::user::open_dialog_list_id));
}

inline std::u16string item_text(int id) {
    // Zeroed so that a failed read gives an empty string. Text longer than MAX_PATH - 1 units is
    // cut.
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(dialog_window(), id, text, MAX_PATH);
    return text;
}

inline std::u16string field_text() {
    return item_text(platform::user::open_dialog_name_id);
}

inline std::u16string folder_text() {
    return item_text(platform::user::open_dialog_folder_id);
}

// The result is empty both when there is no list and when the list has no rows.
inline std::vector<std::u16string> row_names() {
    std::vector<std::u16string> names;
    if (const FileList* list = dialog_list())
        for (const auto& row : list->rows()) names.push_back(row.name);
    return names;
}

class DialogInput : public platform::input::InputSource {
public:
    explicit DialogInput(std::vector<Action> actions) : m_actions(actions.begin(), actions.end()) {
        platform::current_panel().windows().set_input_source(this);
    }
    ~DialogInput() override { platform::current_panel().windows().set_input_source(nullptr); }
    // The window manager holds this object's address, and the destructor of a copy would
    // unregister the original.
    DialogInput(const DialogInput&) = delete;
    DialogInput& operator=(const DialogInput&) = delete;

    bool next(InputEvent& event) override {
        // A loop rather than a single step, because Inspect and failed taps add no events. A
        // TapControl adds two: this call returns the press, and the next returns the lift without
        // expanding anything.
        while (m_events.empty()) {
            if (m_actions.empty()) return false;
            Action action = std::move(m_actions.front());
            // Removed before it is expanded, so a failing action is not tried again.
            m_actions.pop_front();
            std::visit([this](auto& step) { expand(step); }, action);
        }
        event = m_events.front();
        m_events.pop_front();
        return true;
    }
    bool finished() const { return m_actions.empty() && m_events.empty(); }

private:
    void tap_at(int x, int y) {
        m_events.push_back(platform::input::StylusDown{x, y});
        m_events.push_back(platform::input::StylusUp{x, y});
    }
    void expand(const TapRow& step) {
        FileList* list = dialog_list();
        // A failed ASSERT leaves only this function: the test is marked as failed, no tap is
        // queued and the next action follows.
        ASSERT_NE(list, nullptr) << "no open dialog to tap in";
        for (std::size_t i = 0; i < list->rows().size(); ++i) {
            if (list->rows()[i].name != step.name) continue;
            const auto place = list->row_screen_rect(i);
            // A row scrolled out of view has no place to tap, so a TapScroll has to come first.
            ASSERT_TRUE(place) << "the row is not shown";
            tap_at((place->left + place->right) / 2, (place->top + place->bottom) / 2);
            return;
        }
        ADD_FAILURE() << "no such row";
    }
    void expand(const TapControl& step) {
        RECT place{};
        ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog_window(), step.id), &place));
        tap_at((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    }
    void expand(const TapScroll& step) {
        FileList* list = dialog_list();
        ASSERT_NE(list, nullptr) << "no open dialog to tap in";
        const auto place = list->scroll_button_screen_rect(step.down);
        ASSERT_TRUE(place) << "the list cannot scroll";
        tap_at((place->left + place->right) / 2, (place->top + place->bottom) / 2);
    }
    void expand(const Type& step) {
        for (char16_t unit : step.text) m_events.push_back(platform::input::Character{unit});
    }
    void expand(const Press& step) { m_events.push_back(platform::input::KeyPress{step.key}); }
    void expand(const Inspect& step) { step.check(); }

    std::deque<Action> m_actions;
    std::deque<InputEvent> m_events;
};

}  // namespace open_dialog_test
