#pragma once

#include <span>
#include <string_view>

namespace platform::run {

// vantrel [OPTION...] [--] [COMMAND LINE ...], args without the program name: boots the panel and
// runs the launcher on it, each boot followed by its summary. The last boot's status, 128 + the
// signal that stopped the run, or the status of what kept it from running (options.h).
int run_plain_command(std::span<const std::string_view> args);

}  // namespace platform::run
