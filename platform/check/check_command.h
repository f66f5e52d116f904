#pragma once

#include <span>
#include <string_view>

namespace platform::check {

// vantrel check [--jobs N] [--json FILE] [--junit FILE] [--fail-on LEVEL] [--setup] PANEL...:
// 0 when no finding reaches the level that fails, 1 when one does, 2 for bad arguments, 3 when a
// report cannot be written.
int run_check_command(std::span<const std::string_view> args);

}  // namespace platform::check
