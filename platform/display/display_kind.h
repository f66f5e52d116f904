#pragma once

#include <optional>
#include <string_view>

namespace platform::display {

enum class DisplayKind { window, headless };

// The kind that --display names: "window" or "headless".
std::optional<DisplayKind> display_kind_named(std::string_view name);

}  // namespace platform::display
