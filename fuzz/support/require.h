#pragma once

#include <string_view>

namespace fuzzing {

// A property an input broke: names it on stderr and aborts, so that libFuzzer keeps the input
// as a crash and the suite's replay of it fails.
[[noreturn]] void fail(std::string_view property);

// Runs before fail aborts, where no destructor will: what a target keeps on the host goes.
void at_failure(void (*cleanup)());

inline void require(bool holds, std::string_view property) {
    if (!holds) fail(property);
}

}  // namespace fuzzing
