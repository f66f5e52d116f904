#pragma once

#include "platform/gdi/surface.h"
#include "platform/input/input_event.h"
#include "platform/result.h"

#include <memory>
#include <string>

namespace platform::display {

// Where the panel's screen is shown, and where the input comes from that a person gives
// there. A display is opened for a screen of one size; frame_ready(screen) shows a frame of it.
class Display : public input::InputSource {
public:
    // Shows a surface of the screen's size pixel for pixel; a surface of another size is not
    // shown.
    virtual void present(const gdi::Surface& surface) = 0;
    // Whether a person can see the screen, so that the panel goes on for them.
    virtual bool watched() const = 0;
    // From another thread: a wait for input returns, and the display gives no more.
    virtual void interrupt() {}
};

// A display that opened, with something a person should know though it did (why there is no
// window).
struct OpenedDisplay {
    std::unique_ptr<Display> display;
    std::string notice;
};

}  // namespace platform::display
