#pragma once

#include "platform/power/power.h"

namespace platform::power {

// Thrown when control comes back to the panel after a reset was requested: the program's life
// ends there, as on the device, where nothing of it runs after the restart. Whoever boots the
// panel catches it; nothing in the program does.
struct PanelReset {
    ResetSource by;
};

}  // namespace platform::power
