#include "platform/input/script_input.h"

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
        const auto& screenshot = std::get<Screenshot>(step.action);
        const std::string error = m_hooks.screenshot(screenshot.file);
        if (!error.empty()) {
            m_error = m_script.name + ":" + std::to_string(step.line) + ": " + error;
            return false;
        }
    }
    return m_follow_on && m_follow_on->next(event);
}

void ScriptInput::frame_ready(const gdi::Surface& screen) {
    if (m_follow_on) m_follow_on->frame_ready(screen);
}

}  // namespace platform::input
