#pragma once

#include <span>
#include <string_view>

namespace platform::authoring {

// The commands that make panel images without encoding anything by hand. Each takes the
// arguments after its name and returns the exit status: 0 when done, 2 for bad arguments or bad
// input (nothing was written), 1 when an output could not be written.

// vantrel init [--korean] DIR: a new panel image that boots and checks clean.
int run_init_command(std::span<const std::string_view> args);

// vantrel shortcut [--code-page N] [--output FILE] TARGET [PARAMETERS...]: the shell's text
// shortcut, as the launcher writes its own.
int run_shortcut_command(std::span<const std::string_view> args);

// vantrel attrib [+r|-r|+h|-h|+s|-s|+a|-a]... FILE...: shows or sets host files' attribute words
// as the panel stores them.
int run_attrib_command(std::span<const std::string_view> args);

}  // namespace platform::authoring
