#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::runner {

struct Options {
    std::optional<std::filesystem::path> panel;
    std::optional<std::filesystem::path> trace;
    std::u16string command_line;  // what the launcher gets as its command line
    bool help = false;
};

// The options, or the reason they are wrong (naming the option).
struct OptionsResult {
    std::optional<Options> options;
    std::string error;
};

// args without the program name: vantrel [--panel PROFILE] [--trace FILE] [--] [COMMAND LINE ...]
OptionsResult parse_options(std::span<const std::string_view> args);

// The --help text: every option and the profile keys.
std::string usage_text();

}  // namespace platform::runner
