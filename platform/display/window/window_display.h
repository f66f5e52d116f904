#pragma once

#include "platform/display/display.h"
#include "platform/display/window/event_translator.h"
#include "platform/display/window/sdl_handles.h"
#include "platform/display/window/x11_watch.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace platform::display {

// The screen in a desktop window of its size at 1:1: the mouse is the stylus, the keyboard the
// panel's keyboard, and closing the window switches the panel off, as does losing it from
// outside (its connection to the X server).
class WindowDisplay : public Display {
public:
    // Everything SDL makes for the window, destroyed in the reverse order.
    struct Parts {
        std::unique_ptr<X11Watch> watch;  // first: it is to go after SDL's video
        std::unique_ptr<SdlVideo> video;
        SdlWindow window;
        SdlRenderer renderer;
        SdlTexture texture;
    };

    // The window, showing the screen, or why SDL could not open it.
    static Result<std::unique_ptr<Display>> open(const gdi::Surface& screen);

    WindowDisplay(Parts parts, gdi::Size size, Uint32 wake_event);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    void present(const gdi::Surface& surface) override;
    bool watched() const override { return true; }
    // Waits for the person; false once the window is closed.
    bool next(input::InputEvent& event) override;
    // Keeps the window shown and notices its closing; the person's input is dropped.
    bool pass_time(std::chrono::milliseconds at_most) override;
    void frame_ready(const gdi::Surface& screen) override { present(screen); }
    void interrupt() override;
    input::InputEnd end() const override;

private:
    using Deadline = std::chrono::steady_clock::time_point;

    // Closed, lost or interrupted: no more input comes.
    bool ended() const;
    // SDL's next event, waited for until the deadline at most; false when none came, or when no
    // more will.
    bool wait_event(SDL_Event& event, std::optional<Deadline> deadline);
    void show();
    // What the window itself makes of an event, its closing or its exposure, or else the
    // person's input, translated into the pending events.
    void take(const SDL_Event& event);

    Parts m_sdl;
    gdi::Size m_size;
    EventTranslator m_translator;
    std::deque<input::InputEvent> m_pending;
    // Pushed to wake SDL's own wait for events, where the watch does not wait instead.
    Uint32 m_wake_event;
    bool m_closed = false;
    std::atomic<bool> m_interrupted = false;
};

}  // namespace platform::display
