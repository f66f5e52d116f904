#pragma once

#include "platform/display/display_kind.h"
#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::run {

struct Options {
    std::optional<std::filesystem::path> panel;  // a profile, a bundled name or a folder
    bool scratch = false;  // boot on an overlay of the panel's image, which is only read
    std::optional<std::filesystem::path> trace;
    std::u16string command_line;  // what the launcher gets as its command line
    bool help = false;
    bool version = false;

    std::optional<display::DisplayKind> display;      // unset: a window when there is a desktop
    std::optional<std::filesystem::path> input;       // a script played as the panel's input
    std::optional<std::filesystem::path> screenshot;  // the screen at the end of the run
    int boots = 1;         // boots in all: after a reset the panel boots again, as at power-on
    bool on_wine = false;  // the launcher's Windows build under Wine instead of the simulation
    std::optional<std::filesystem::path> storage_copy;  // receives a Wine run's storage at its end
};

// args without the program name: vantrel [--panel PANEL] [--scratch] [--trace FILE]
// [--display window|headless] [--input SCRIPT] [--screenshot FILE.png] [--boots N]
// [--on wine] [--storage-copy FOLDER] [--] [COMMAND LINE ...]. The options, or the reason they are
// wrong (naming the option).
Result<Options> parse_options(std::span<const std::string_view> args);

// The --help text: every option and the profile keys.
std::string usage_text();

}  // namespace platform::run
