#include "platform/display/window/event_translator.h"

#include "platform/input/key_names.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::display {
namespace {

// The keyboard's keys that a script can press too, by the script's names.
std::optional<unsigned> virtual_key_of(SDL_Keycode key) {
    constexpr std::pair<SDL_Keycode, std::string_view> keys[] = {
        {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"}, {SDLK_ESCAPE, "escape"},
        {SDLK_TAB, "tab"},       {SDLK_SPACE, "space"},     {SDLK_BACKSPACE, "backspace"},
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},     {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
    };
    for (const auto& [code, name] : keys) {
        if (code == key) return input::virtual_key_named(name);
    }
    return std::nullopt;
}

}  // namespace

template <class Stylus>
Stylus EventTranslator::stylus(int x, int y) const {
    return {std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1)};
}

void EventTranslator::translate(const SDL_Event& event, std::deque<input::InputEvent>& events) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_touching) {
                m_touching = true;
                events.push_back(stylus<input::StylusDown>(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_touching) {
                events.push_back(stylus<input::StylusMove>(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_touching) {
                m_touching = false;
                events.push_back(stylus<input::StylusUp>(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
            m_space_pressed = event.key.keysym.sym == SDLK_SPACE;
            if (const auto key = virtual_key_of(event.key.keysym.sym)) {
                events.push_back(input::KeyPress{*key});
            }
            break;
        case SDL_TEXTINPUT: {
            // SDL follows the Space key with its text; the panel makes that character from the
            // key press, so taking the text as well would type two spaces.
            std::string_view text = event.text.text;
            if (m_space_pressed && text.starts_with(' ')) text.remove_prefix(1);
            m_space_pressed = false;
            for (const char16_t unit : text::from_utf8(text)) {
                events.push_back(input::Character{unit});
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::display
