#pragma once

#include "platform/input/input_event.h"

#include <SDL2/SDL.h>

#include <deque>

namespace platform::display {

// What a window's events mean to the panel: the left mouse button is the stylus, which moves
// only while it touches; the named keys are key presses; typed text is characters.
class EventTranslator {
public:
    // The window's size: a stylus dragged out of the window stays on the screen's edge.
    EventTranslator(int width, int height) : m_width(width), m_height(height) {}

    // Appends what the event means, often nothing.
    void translate(const SDL_Event& event, std::deque<input::InputEvent>& events);

private:
    template <class Stylus>
    Stylus stylus(int x, int y) const;

    int m_width;
    int m_height;
    bool m_touching = false;
    bool m_space_pressed = false;  // the last key pressed was Space, whose text is still to come
};

}  // namespace platform::display
