// Arbitrary argument vectors (the input split at zero bytes) as the plain run's command line. They
// give options or an error, never both; an error names the argument it is about; the launcher's
// command line is what follows the first "--", joined by spaces; and options written back as
// arguments read back as the same options.
#include "fuzz/support/require.h"
#include "platform/run/options.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::require;
using platform::run::Options;
using platform::run::parse_options;

std::vector<std::string_view> split_arguments(std::string_view input) {
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool same_options(const Options& left, const Options& right) {
    return left.panel == right.panel && left.trace == right.trace &&
           left.command_line == right.command_line && left.help == right.help &&
           left.display == right.display && left.input == right.input &&
           left.screenshot == right.screenshot && left.boots == right.boots;
}

// The options as arguments, every value after '=' so that none is taken for an option.
std::vector<std::string> written(const Options& options) {
    std::vector<std::string> arguments;
    const auto path = [&arguments](std::string_view name, const auto& value) {
        if (value) arguments.push_back(std::string(name) + "=" + value->string());
    };
    path("--panel", options.panel);
    path("--trace", options.trace);
    path("--input", options.input);
    path("--screenshot", options.screenshot);
    if (options.display) {
        arguments.push_back(options.display == platform::display::DisplayKind::window
                                ? "--display=window"
                                : "--display=headless");
    }
    arguments.push_back("--boots=" + std::to_string(options.boots));
    if (options.help) arguments.push_back("--help");
    arguments.push_back("--");
    if (!options.command_line.empty()) {
        arguments.push_back(platform::text::to_utf8(options.command_line));
    }
    return arguments;
}

// What the launcher gets: the arguments after the first "--", which no option takes as its
// value, joined by single spaces.
std::u16string command_line_of(const std::vector<std::string_view>& arguments) {
    const auto separator = std::ranges::find(arguments, "--");
    if (separator == arguments.end()) return {};
    std::string joined;
    for (auto argument = separator + 1; argument != arguments.end(); ++argument) {
        if (argument != separator + 1) joined += ' ';
        joined += *argument;
    }
    return platform::text::from_utf8(joined);
}

// An error about an argument names the option as given, before any '=', or the whole argument;
// an empty one shows as nothing between two spaces.
bool names(std::string_view error, std::string_view argument) {
    if (argument.empty()) return error.starts_with("unexpected argument  ");
    const std::string_view name = argument.substr(0, argument.find('='));
    return (!name.empty() && error.find(name) != std::string_view::npos) ||
           error.find(argument) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> arguments =
        split_arguments({reinterpret_cast<const char*>(data), size});
    const auto result = parse_options(arguments);
    require(result.ok() == result.error().empty(), "options or an error, never both");

    if (!result.ok()) {
        require(std::ranges::any_of(arguments,
                                    [&result](std::string_view argument) {
                                        return names(result.error(), argument);
                                    }),
                "an error names the argument it is about: " + result.error());
        return 0;
    }

    const Options& options = *result;
    require(options.boots >= 1, "a run boots at least once");
    require(!options.screenshot || options.screenshot->string().ends_with(".png"),
            "a screenshot is a .png file");
    require(options.command_line == command_line_of(arguments),
            "the launcher's command line is what follows \"--\"");

    const std::vector<std::string> again = written(options);
    const std::vector<std::string_view> again_views(again.begin(), again.end());
    const auto reread = parse_options(again_views);
    require(reread.ok(), "options written back read back: " + reread.error());
    require(same_options(*reread, options), "options written back read back as the same options");
    return 0;
}
