#pragma once

#include "platform/gdi/surface.h"
#include "platform/input/input_event.h"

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
};

// The display, or why it could not be opened.
struct DisplayResult {
    std::unique_ptr<Display> display;
    std::string error;
    // Something a person should know though the display opened (why there is no window).
    std::string notice;
};

}  // namespace platform::display
