#pragma once

#include "platform/display/display.h"

namespace platform::display {

// No screen but the framebuffer, and nobody at it: a program that waits for input switches
// the panel off at once.
class HeadlessDisplay : public Display {
public:
    void present(const gdi::Surface&) override {}
    bool watched() const override { return false; }
    bool next(input::InputEvent&) override { return false; }
    input::InputEnd end() const override { return input::InputEnd::nobody_there; }
};

}  // namespace platform::display
