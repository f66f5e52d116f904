#pragma once

#include "platform/controls/button.h"
#include "platform/controls/static_control.h"

#include <array>

namespace platform::controls {

// The controls every program finds registered, in the order the window manager registers them.
inline constexpr std::array system_controls{button_class, static_class};

}  // namespace platform::controls
