#pragma once

#include <string>
#include <string_view>

namespace platform {

// The rules the device enforces by ending the program that breaks them.
enum class FaultKind {
    invalid_parameter,  // a checked routine of the C library, with the default handler
    access_violation,   // a touch of memory the program may not touch
    read_past_end,      // the platform, reading a string the program handed it, ran off its end
};

constexpr std::string_view fault_kind_name(FaultKind kind) {
    switch (kind) {
        case FaultKind::invalid_parameter:
            return "invalid_parameter";
        case FaultKind::access_violation:
            return "access_violation";
        case FaultKind::read_past_end:
            return "read_past_end";
    }
    return "unknown";
}

// Thrown where the device would end the program: the run ends there, as with power::PanelReset.
// Whoever boots the panel catches it; nothing in the program does.
struct Fault {
    FaultKind kind;
    std::string detail;
};

}  // namespace platform
