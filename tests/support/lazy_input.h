#pragma once

// Input that a test gives a modal window: each step turns into input events only when the panel
// asks for the next one, so that a tap lands where a control is by then, in whichever window is
// up at that moment.
#include <windows.h>

#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

using InputEvents = std::deque<platform::input::InputEvent>;
// One thing a test does: the events it adds, worked out when it is its turn.
using InputStep = std::function<void(InputEvents&)>;

// Installs itself as the current panel's input source for its lifetime. When the steps run
// out the panel is switched off, which ends whatever is modal.
class LazyInput : public platform::input::InputSource {
public:
    explicit LazyInput(std::vector<InputStep> steps) : m_steps(steps.begin(), steps.end()) {
        platform::current_panel().windows().set_input_source(this);
    }
    ~LazyInput() override {
        if (platform::has_current_panel())
            platform::current_panel().windows().set_input_source(nullptr);
    }
    LazyInput(const LazyInput&) = delete;
    LazyInput& operator=(const LazyInput&) = delete;

    bool next(platform::input::InputEvent& event) override {
        while (m_events.empty()) {
            if (m_steps.empty()) return false;
            InputStep step = std::move(m_steps.front());
            m_steps.pop_front();
            step(m_events);
        }
        event = m_events.front();
        m_events.pop_front();
        return true;
    }
    // Every step was taken and every event delivered: nothing ended before its input did.
    bool finished() const { return m_steps.empty() && m_events.empty(); }

private:
    std::deque<InputStep> m_steps;
    InputEvents m_events;
};

inline void add_tap(InputEvents& events, const RECT& place) {
    const int x = (place.left + place.right) / 2;
    const int y = (place.top + place.bottom) / 2;
    events.push_back(platform::input::StylusDown{x, y});
    events.push_back(platform::input::StylusUp{x, y});
}

// A tap at the centre of a control of the active window, wherever it is then.
struct TapControl {
    int id;
    void operator()(InputEvents& events) const {
        RECT place{};
        ASSERT_TRUE(GetWindowRect(GetDlgItem(GetActiveWindow(), id), &place))
            << "the active window has no control " << id;
        add_tap(events, place);
    }
};

struct Type {
    std::u16string text;
    void operator()(InputEvents& events) const {
        for (char16_t unit : text) events.push_back(platform::input::Character{unit});
    }
};

struct Press {
    unsigned key;
    void operator()(InputEvents& events) const { events.push_back(platform::input::KeyPress{key}); }
};

// Runs a check, or changes the panel, at this point of the input.
struct Inspect {
    std::function<void()> check;
    void operator()(InputEvents&) const { check(); }
};

}  // namespace testing_support
