#include "platform/input/script_input.h"

#include <algorithm>
#include <utility>

namespace platform::input {

ScriptInput::ScriptInput(Script script, ScriptHooks hooks, InputSource* follow_on)
    : m_script(std::move(script)), m_hooks(std::move(hooks)), m_follow_on(follow_on) {}

bool ScriptInput::next(InputEvent& event) {
    if (!m_error.empty()) return false;
    while (m_next < m_script.steps.size()) {
        const ScriptStep& step = m_script.steps[m_next++];
        if (const auto* input = std::get_if<InputEvent>(&step.action)) {
            event = *input;
            return true;
        }
        if (const auto* wait = std::get_if<Wait>(&step.action)) {
            m_hooks.wait(wait->milliseconds);
            continue;
        }
        if (!take_screenshot(step, std::get<Screenshot>(step.action))) return false;
    }
    return m_follow_on && m_follow_on->next(event);
}

bool ScriptInput::pass_time(std::chrono::milliseconds at_most) {
    if (!m_error.empty()) return false;
    if (m_waiting == 0) {
        if (m_next == m_script.steps.size()) return m_follow_on && m_follow_on->pass_time(at_most);
        const ScriptStep& step = m_script.steps[m_next++];
        if (const auto* screenshot = std::get_if<Screenshot>(&step.action))
            return take_screenshot(step, *screenshot);
        if (const auto* wait = std::get_if<Wait>(&step.action)) m_waiting = wait->milliseconds;
        if (m_waiting == 0) return true;
    }
    const auto slice = static_cast<unsigned>(std::clamp<long long>(at_most.count(), 1, m_waiting));
    m_hooks.wait(slice);
    m_waiting -= slice;
    return true;
}

bool ScriptInput::take_screenshot(const ScriptStep& step, const Screenshot& screenshot) {
    const std::string error = m_hooks.screenshot(screenshot.file);
    if (error.empty()) return true;
    m_error = m_script.name + ":" + std::to_string(step.line) + ": " + error;
    return false;
}

InputEnd ScriptInput::end() const {
    if (!m_error.empty()) return InputEnd::script_stopped;
    if (m_next < m_script.steps.size() || m_waiting > 0) return InputEnd::not_ended;
    return m_follow_on ? m_follow_on->end() : InputEnd::script_over;
}

void ScriptInput::frame_ready(const gdi::Surface& screen) {
    if (m_follow_on) m_follow_on->frame_ready(screen);
}

}  // namespace platform::input
