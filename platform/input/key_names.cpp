#include "platform/input/key_names.h"

#include <algorithm>
#include <array>

namespace platform::input {
namespace {

constexpr std::array keys = {
    NamedKey{"return", 0x0D}, NamedKey{"escape", 0x1B},    NamedKey{"tab", 0x09},
    NamedKey{"space", 0x20},  NamedKey{"backspace", 0x08}, NamedKey{"left", 0x25},
    NamedKey{"right", 0x27},  NamedKey{"up", 0x26},        NamedKey{"down", 0x28},
};

}  // namespace

std::span<const NamedKey> named_keys() {
    return keys;
}

std::optional<unsigned> virtual_key_named(std::string_view name) {
    const auto* key = std::ranges::find(keys, name, &NamedKey::name);
    if (key == keys.end()) return std::nullopt;
    return key->virtual_key;
}

}  // namespace platform::input
