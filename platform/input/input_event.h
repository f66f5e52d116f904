#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace platform::gdi {
class Surface;
}

namespace platform::input {

// What a person does to the panel: the stylus in screen coordinates, keys, typed characters.
struct StylusDown {
    int x;
    int y;
};
struct StylusMove {
    int x;
    int y;
};
struct StylusUp {
    int x;
    int y;
};
// A key by its virtual-key code (VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE, VK_BACK, VK_LEFT, ...).
struct KeyPress {
    unsigned virtual_key;
};
// A typed character, delivered as WM_CHAR.
struct Character {
    char16_t code_unit;
};

using InputEvent = std::variant<StylusDown, StylusMove, StylusUp, KeyPress, Character>;

// Why a source gives no more input, and so why the panel was switched off.
enum class InputEnd {
    not_ended,
    nobody_there,    // a headless screen: no one gives input
    script_over,     // a script ran out with nothing to take over after it
    script_stopped,  // a script's screenshot could not be written
    window_closed,   // the person closed the window
    window_lost,     // the window was destroyed from outside, or its desktop's connection lost
    interrupted,     // a signal asked the run to stop
};

// Where the window system waits for input. next() blocks until something happens; it returns
// false when the panel is switched off (the person closed the window, or a script ran out).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool next(InputEvent& event) = 0;
    // Once next() or pass_time() has given up: why.
    virtual InputEnd end() const { return InputEnd::not_ended; }
    // Lets up to that long pass while a program of the host holds the screen: what a person
    // does meanwhile is for that program, not for the panel. False once the panel is switched
    // off. A source that cannot wait for a time gives up its next event instead.
    virtual bool pass_time(std::chrono::milliseconds) {
        InputEvent ignored;
        return next(ignored);
    }
    // Called when the window system has drawn a frame of the screen, so a real window can show
    // it. The screen is the booted panel's: a run that boots again hands over another one.
    virtual void frame_ready(const gdi::Surface&) {}
};

}  // namespace platform::input
