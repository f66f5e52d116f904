#pragma once

#include <span>
#include <string_view>

namespace platform::runner::check {

// vantrel check [--jobs N] [--json FILE] [--setup] PANEL...: the exit status, 0 when no panel
// has an error, 1 when one has, 2 for bad arguments.
int run_check_command(std::span<const std::string_view> args);

}  // namespace platform::runner::check
