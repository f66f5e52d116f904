#pragma once

// Which system power state a request names: the panel's power manager and the launcher's Windows
// build answer by this one rule.
#include <pm.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace platform::power {

inline constexpr DWORD known_power_states =
    POWER_STATE_ON | POWER_STATE_OFF | POWER_STATE_CRITICAL | POWER_STATE_BOOT | POWER_STATE_IDLE |
    POWER_STATE_SUSPEND | POWER_STATE_UNATTENDED | POWER_STATE_RESET | POWER_STATE_USERIDLE |
    POWER_STATE_BACKLIGHTON | POWER_STATE_PASSWORD;

// The state flags a request stands for: the named state's (its name in any ASCII case), or the
// flags themselves when no name is given; 0 when it names no state of the panel. Char is the
// 16-bit character of the build's text.
template <class Char>
DWORD requested_power_flags(const Char* state, DWORD flags) {
    if (state == nullptr) return (flags & ~known_power_states) == 0 ? flags : 0;
    constexpr std::array<std::pair<std::string_view, DWORD>, 7> named_states{{
        {"on", POWER_STATE_ON},
        {"useridle", POWER_STATE_USERIDLE},
        {"systemidle", POWER_STATE_IDLE},
        {"suspend", POWER_STATE_SUSPEND},
        {"unattended", POWER_STATE_UNATTENDED},
        {"off", POWER_STATE_OFF},
        {"reboot", POWER_STATE_RESET},
    }};
    const std::basic_string_view<Char> asked(state);
    const auto lower = [](Char c) { return c >= 'A' && c <= 'Z' ? Char(c - 'A' + 'a') : c; };
    for (const auto& [name, named_flags] : named_states) {
        if (std::equal(asked.begin(), asked.end(), name.begin(), name.end(),
                       [&](Char a, char b) { return lower(a) == Char(b); }))
            return named_flags;
    }
    return 0;
}

}  // namespace platform::power
