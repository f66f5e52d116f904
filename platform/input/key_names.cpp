#include "platform/input/key_names.h"

#include <winuser.h>

#include <algorithm>
#include <array>

namespace platform::input {
namespace {

constexpr std::array keys = {
    NamedKey{"return", VK_RETURN}, NamedKey{"escape", VK_ESCAPE},  NamedKey{"tab", VK_TAB},
    NamedKey{"space", VK_SPACE},   NamedKey{"backspace", VK_BACK}, NamedKey{"left", VK_LEFT},
    NamedKey{"right", VK_RIGHT},   NamedKey{"up", VK_UP},          NamedKey{"down", VK_DOWN},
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
