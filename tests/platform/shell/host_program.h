#pragma once

#include "support/temporary_folder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace shell_testing {

// Writes a host program that, when run, leaves "<program>.ran" holding its argument count, its
// first argument, what its input is, and "own-session" when it leads a session of its own.
void write_reporting_program(const std::filesystem::path& program);

// Writes a host program that starts a descendant by the shell line `start`, which runs the
// descendant's command as "$descendant", and then sleeps. The descendant ignores SIGTERM, writes
// its process ID to "<program>.pid" and sleeps too.
void write_program_with_descendant(const std::filesystem::path& program, const std::string& start);

// The report of a program started and reaped since; nullopt when it never ran.
std::optional<std::string> report_of(const std::filesystem::path& program);

}  // namespace shell_testing
