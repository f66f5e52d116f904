#pragma once

#include "platform/fault.h"

#include <optional>
#include <string>

namespace platform {
class Panel;
}

namespace platform::boot {

// How one run of the launcher ended.
struct BootEnd {
    int code = 0;  // what the launcher's entry returned, when it returned
    bool reset = false;
    std::optional<Fault> fault;
};

// Runs the launcher once on the panel with that command line, the panel made current. A fault
// is recorded in the panel's trace, as the device would note it, before it is returned.
BootEnd boot_launcher(Panel& panel, std::u16string command_line);

}  // namespace platform::boot
