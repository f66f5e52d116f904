#pragma once

#include "platform/display/display.h"
#include "platform/display/window/event_translator.h"
#include "platform/display/window/sdl_handles.h"

#include <deque>
#include <memory>

namespace platform::display {

// The screen in a desktop window of its size at 1:1: the mouse is the stylus, the keyboard the
// panel's keyboard, and closing the window switches the panel off.
class WindowDisplay : public Display {
public:
    // Everything SDL makes for the window, destroyed in the reverse order.
    struct Parts {
        std::unique_ptr<SdlVideo> video;
        SdlWindow window;
        SdlRenderer renderer;
        SdlTexture texture;
    };

    // The window, showing the screen, or why SDL could not open it.
    static Result<std::unique_ptr<Display>> open(const gdi::Surface& screen);

    WindowDisplay(Parts parts, gdi::Size size);

    void present(const gdi::Surface& surface) override;
    bool watched() const override { return true; }
    // Waits for the person; false once the window is closed.
    bool next(input::InputEvent& event) override;
    // Keeps the window shown and notices its closing; the person's input is dropped.
    bool pass_time(std::chrono::milliseconds at_most) override;
    void frame_ready(const gdi::Surface& screen) override { present(screen); }

private:
    void show();
    // What the window itself makes of an event, its closing or its exposure, or else the
    // person's input, translated into the pending events.
    void take(const SDL_Event& event);

    Parts m_sdl;
    gdi::Size m_size;
    EventTranslator m_translator;
    std::deque<input::InputEvent> m_pending;
    bool m_closed = false;
};

}  // namespace platform::display
