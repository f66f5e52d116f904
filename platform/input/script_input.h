#pragma once

#include "platform/input/input_event.h"
#include "platform/input/script.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace platform::input {

// What a script's wait and screenshot commands do; the program passes the panel's clock and
// its screen, tests their own records.
struct ScriptHooks {
    std::function<void(unsigned milliseconds)> wait;
    // Returns an empty string, or what went wrong.
    std::function<std::string(const std::filesystem::path& file)> screenshot;
};

// Plays a script's commands in order as the panel's input. When the script is over, the
// follow-on source goes on (a window: the person takes over); without one, or after a failed
// screenshot, the panel is switched off.
class ScriptInput : public InputSource {
public:
    ScriptInput(Script script, ScriptHooks hooks, InputSource* follow_on = nullptr);

    bool next(InputEvent& event) override;
    // One command at a time, a wait only as long as the time asked for; input is dropped.
    bool pass_time(std::chrono::milliseconds at_most) override;
    void frame_ready(const gdi::Surface& screen) override;
    // The follow-on's end once it has taken over.
    InputEnd end() const override;

    // Why the script stopped before its end (a screenshot that could not be written), naming
    // the script and the line; empty otherwise.
    const std::string& error() const { return m_error; }

private:
    // False, with the error kept, when it could not be written.
    bool take_screenshot(const ScriptStep& step, const Screenshot& screenshot);

    Script m_script;
    ScriptHooks m_hooks;
    InputSource* m_follow_on;
    std::size_t m_next = 0;
    unsigned m_waiting = 0;  // what is left of a wait that pass_time cut into slices
    std::string m_error;
};

}  // namespace platform::input
