#pragma once

#include <iostream>
#include <string>
#include <string_view>

namespace platform::authoring {

// Bad arguments or bad input: nothing was written.
inline constexpr int exit_usage = 2;
// An output could not be written.
inline constexpr int exit_output = 1;

// Reports the message as the command's, "vantrel NAME: ...", and gives the status.
int fail(std::string_view command, const std::string& message, int status);

// A usage error, with where to read the command's usage.
int fail_usage(std::string_view command, const std::string& message);

// Flushes and closes standard output; the status, or exit_output when what was written there
// did not all reach it.
int finish(std::string_view command, int status);

}  // namespace platform::authoring
