#include "platform/display/display_kind.h"

#include <algorithm>
#include <utility>

namespace platform::display {

std::optional<DisplayKind> display_kind_named(std::string_view name) {
    constexpr std::pair<std::string_view, DisplayKind> kinds[] = {
        {"window", DisplayKind::window},
        {"headless", DisplayKind::headless},
    };
    const auto* kind =
        std::ranges::find(kinds, name, &std::pair<std::string_view, DisplayKind>::first);
    if (kind == std::end(kinds)) return std::nullopt;
    return kind->second;
}

}  // namespace platform::display
