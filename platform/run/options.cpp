#include "platform/run/options.h"

#include "platform/panel/profile_loader.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <vector>

namespace platform::run {
namespace {

// One command line option; adding an option is one entry here.
struct OptionSpec {
    std::string_view name;
    std::string_view value_name;  // empty for an option without a value
    std::string_view about;
    // Returns an empty string, or why the value is wrong.
    std::string (*apply)(Options& options, std::string_view value);
    std::string_view short_name = {};  // a single-letter spelling, if any
};

constexpr OptionSpec option_specs[] = {
    {"--panel", "PANEL",
     "boot this panel: a TOML profile, a bundled panel's name, a folder holding panel.toml, or a "
     "panel's root folder booted with the default settings (default: the bundled panel)",
     [](Options& options, std::string_view value) {
         options.panel = value;
         return std::string();
     }},
    {"--scratch", "",
     "boot the panel's image only to read it, holding what the run writes in memory until its end",
     [](Options& options, std::string_view) {
         options.scratch = true;
         return std::string();
     }},
    {"--trace", "FILE",
     "write what the panel sees to FILE as JSON Lines (- for standard output, which moves the "
     "summary to standard error)",
     [](Options& options, std::string_view value) {
         options.trace = value;
         return std::string();
     }},
    {"--display", "window|headless",
     "show the screen in a window or nowhere (default: a window when there is a desktop)",
     [](Options& options, std::string_view value) {
         options.display = display::display_kind_named(value);
         if (options.display) return std::string();
         return "--display is window or headless, not " + std::string(value);
     }},
    {"--input", "SCRIPT",
     "play SCRIPT's stylus, key, text, wait and screenshot commands as the input (- for "
     "standard input, read to its end before the boot)",
     [](Options& options, std::string_view value) {
         options.input = value;
         return std::string();
     }},
    {"--screenshot", "FILE.png", "write the screen to FILE.png at the end of the run",
     [](Options& options, std::string_view value) {
         if (!value.ends_with(".png")) {
             return "--screenshot needs a file name ending in .png, not " + std::string(value);
         }
         options.screenshot = value;
         return std::string();
     }},
    {"--boots", "N",
     "after a reset, boot the panel again with an empty command line, up to N boots (default 1)",
     [](Options& options, std::string_view value) {
         int boots = 0;
         const auto [end, error] =
             std::from_chars(value.data(), value.data() + value.size(), boots);
         if (error != std::errc() || end != value.data() + value.size() || boots < 1) {
             return "--boots needs a whole number from 1 to " +
                    std::to_string(std::numeric_limits<int>::max()) + ", not " + std::string(value);
         }
         options.boots = boots;
         return std::string();
     }},
    {"--on", "wine",
     "boot the panel with the launcher's Windows build, Vantrel.exe, under Wine on an X server of "
     "its own, on a copy of the panel's storage",
     [](Options& options, std::string_view value) {
         if (value != "wine") return "--on takes wine, not " + std::string(value);
         options.on_wine = true;
         return std::string();
     }},
    {"--storage-copy", "FOLDER",
     "with --on wine: copy the panel's storage as the run left it into FOLDER, which must not "
     "exist",
     [](Options& options, std::string_view value) {
         options.storage_copy = value;
         return std::string();
     }},
    {"--help", "", "print this help and exit",
     [](Options& options, std::string_view) {
         options.help = true;
         return std::string();
     },
     "-h"},
    {"--version", "", "print the version and exit",
     [](Options& options, std::string_view) {
         options.version = true;
         return std::string();
     }},
};

Result<Options> failure(std::string error) {
    return error;
}

std::u16string join_command_line(std::span<const std::string_view> words) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += words[i];
    }
    return text::from_utf8(joined);
}

std::string synopsis(const OptionSpec& spec) {
    std::string text(spec.name);
    if (!spec.value_name.empty()) text += " " + std::string(spec.value_name);
    return text;
}

}  // namespace

Result<Options> parse_options(std::span<const std::string_view> args) {
    Options options;
    std::vector<bool> seen(std::size(option_specs));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            options.command_line = join_command_line(args.subspan(i + 1));
            break;
        }
        if (!arg.starts_with('-') || arg == "-") {
            return failure("unexpected argument " + std::string(arg) +
                           " (put the launcher's command line after --)");
        }
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto* spec = std::ranges::find_if(option_specs, [name](const OptionSpec& candidate) {
            return candidate.name == name || candidate.short_name == name;
        });
        if (spec == std::end(option_specs)) return failure("unknown option " + std::string(name));
        const std::string shown = synopsis(*spec);

        std::string_view value;
        if (spec->value_name.empty()) {
            if (equals != std::string_view::npos)
                return failure(std::string(name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
        }
        if (!spec->value_name.empty() && value.empty()) {
            return failure(std::string(name) + " needs a value: " + shown);
        }

        const auto index = static_cast<std::size_t>(spec - std::begin(option_specs));
        if (seen[index]) return failure(std::string(name) + " is given more than once");
        seen[index] = true;
        std::string error = spec->apply(options, value);
        if (!error.empty()) return failure(std::move(error));
    }
    if (options.storage_copy && !options.on_wine)
        return failure("--storage-copy is for a run with --on wine");
    if (options.on_wine && options.scratch)
        return failure("--scratch is not for a run with --on wine, which is always on a copy");
    if (options.on_wine && options.display == display::DisplayKind::window)
        return failure(
            "--display window is not for a run with --on wine, which has an X server "
            "of its own");
    return options;
}

std::string usage_text() {
    std::string text = "usage: vantrel";
    for (const auto& spec : option_specs) text += " [" + synopsis(spec) + "]";
    text +=
        " [--] [COMMAND LINE ...]\n\n"
        "Boots a simulated panel and runs its start-up launcher. The arguments after -- are\n"
        "joined by single spaces into the launcher's command line. Options take their value\n"
        "as the next argument or after '=' (--panel=PANEL). A bundled panel, named or by the\n"
        "path of its profile, is booted from a copy made on first use in\n"
        "$XDG_STATE_HOME/vantrel (or ~/.local/state/vantrel).\n"
        "Exit status: the launcher's (0) when the run went through, 2 for bad arguments or\n"
        "input, 1 when the trace, the summary or a screenshot cannot be written, 128 + N\n"
        "when signal N (SIGHUP, SIGINT, SIGTERM) stopped the run; a second one ends it at once.\n\n"
        "options:\n";
    for (const auto& spec : option_specs) {
        std::string line = "  ";
        if (!spec.short_name.empty()) line += std::string(spec.short_name) + ", ";
        line += synopsis(spec);
        line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
        text += line + std::string(spec.about) + "\n";
    }
    text += "\nprofile keys (all optional, shown with their defaults):\n" +
            platform::profile_keys_text();
    text +=
        "\ncommands (vantrel COMMAND --help for each):\n"
        "  check     boot panel images headless and report what is wrong with them\n"
        "  init      lay out a new panel image that boots and checks clean\n"
        "  shortcut  write the shell's text shortcut to a program, as the launcher does\n"
        "  attrib    show or set the attribute words of an image's files on the host\n";
    return text;
}

}  // namespace platform::run
