#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace platform::input {

// A key that a script can press by name, and the keyboard of a window too.
struct NamedKey {
    std::string_view name;
    unsigned virtual_key;
};

std::span<const NamedKey> named_keys();
std::optional<unsigned> virtual_key_named(std::string_view name);

}  // namespace platform::input
