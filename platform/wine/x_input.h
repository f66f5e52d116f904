#pragma once

#include "platform/input/input_event.h"

#include <string>
#include <vector>

namespace platform::wine {

// The xdotool arguments that give the X server the stylus, key or character of a script, at the
// panel's screen coordinates (the X screen is the panel's). The stylus is the first button.
std::vector<std::string> xdotool_arguments(const input::InputEvent& event);

}  // namespace platform::wine
