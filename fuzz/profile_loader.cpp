// Arbitrary text as a panel profile: any outcome but a crash, a leak or undefined behaviour.
#include "platform/panel/profile_loader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = platform::parse_profile(text, "/fuzz/panel", "fuzz.toml");
    // A profile, or a reason that says something.
    if (result.ok() == !result.error().empty()) __builtin_trap();
    return 0;
}
