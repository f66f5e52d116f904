// Arbitrary text as an input script: any outcome but a crash, a leak or undefined behaviour.
#include "platform/input/script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = platform::input::parse_script(text, "fuzz.txt");
    // Exactly one of the two is always set.
    if (result.script.has_value() == !result.error.empty()) __builtin_trap();
    return 0;
}
