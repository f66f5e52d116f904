// Arbitrary text as an input script. It gives a script or the first bad line, never both; a
// script written back as text reads back as the same steps; an error names a line of the text,
// the lines before it are a good script, and the error stays the same when the text ends there.
#include "fuzz/support/require.h"
#include "platform/input/key_names.h"
#include "platform/input/script.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using namespace platform::input;
using fuzzing::require;

constexpr std::string_view script_name = "fuzz.script";

std::string key_name(unsigned virtual_key) {
    const auto keys = named_keys();
    const auto key = std::ranges::find(keys, virtual_key, &NamedKey::virtual_key);
    require(key != keys.end(), "a pressed key is one a script can name");
    return std::string(key->name);
}

std::string at(const auto& stylus) {
    return std::to_string(stylus.x) + " " + std::to_string(stylus.y);
}

std::string command_of(const InputEvent& event) {
    return std::visit(
        [](const auto& what) -> std::string {
            using Event = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<Event, StylusDown>) return "down " + at(what);
            if constexpr (std::is_same_v<Event, StylusMove>) return "move " + at(what);
            if constexpr (std::is_same_v<Event, StylusUp>) return "up " + at(what);
            if constexpr (std::is_same_v<Event, KeyPress>)
                return "key " + key_name(what.virtual_key);
            if constexpr (std::is_same_v<Event, Character>) {
                return "character " + std::to_string(what.code_unit);
            }
        },
        event);
}

// One step as the command that makes it, the characters of a text command one by one.
std::string command_of(const ScriptAction& action) {
    return std::visit(
        [](const auto& what) -> std::string {
            using Kind = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<Kind, InputEvent>) return command_of(what);
            if constexpr (std::is_same_v<Kind, Wait>) {
                return "wait " + std::to_string(what.milliseconds);
            }
            if constexpr (std::is_same_v<Kind, Screenshot>)
                return "screenshot " + what.file.string();
        },
        action);
}

std::vector<std::string> commands_of(const Script& script) {
    std::vector<std::string> commands;
    for (const ScriptStep& step : script.steps) commands.push_back(command_of(step.action));
    return commands;
}

const Character* character_of(const ScriptStep& step) {
    const auto* event = std::get_if<InputEvent>(&step.action);
    return event == nullptr ? nullptr : std::get_if<Character>(event);
}

// The script as text: a line a step, but one text line for the characters one line typed.
// Lines end in CR LF, so that a typed CR at the end of a text survives the reading.
std::string written(const Script& script) {
    std::string text;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const ScriptStep& step = script.steps[i];
        if (character_of(step) == nullptr) {
            text += command_of(step.action) + "\r\n";
            continue;
        }
        std::u16string typed;
        for (; i < script.steps.size() && script.steps[i].line == step.line &&
               character_of(script.steps[i]) != nullptr;
             ++i) {
            typed += character_of(script.steps[i])->code_unit;
        }
        --i;
        text += "text " + platform::text::to_utf8(typed) + "\r\n";
    }
    return text;
}

// The line number an error message starts with.
int error_line(std::string_view error) {
    const std::string prefix = std::string(script_name) + ":";
    require(error.starts_with(prefix), "an error starts with the script's name");
    error.remove_prefix(prefix.size());
    int line = 0;
    const auto [end, problem] = std::from_chars(error.data(), error.data() + error.size(), line);
    require(problem == std::errc() && std::string_view(end, 2) == ": ",
            "an error names its line after the script's name");
    return line;
}

// The text up to the end of a line, without its line end.
std::string_view first_lines(std::string_view text, int lines) {
    std::size_t end = 0;
    for (int line = 0; line < lines; ++line) {
        end = text.find('\n', end);
        if (end == std::string_view::npos) return text;
        if (line + 1 < lines) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = parse_script(text, std::string(script_name));
    require(result.ok() == result.error().empty(), "a script or an error, never both");
    const int lines = static_cast<int>(std::ranges::count(text, '\n')) + 1;

    if (!result.ok()) {
        const int line = error_line(result.error());
        require(line >= 1 && line <= lines, "an error names a line of the text");
        require(parse_script(first_lines(text, line - 1), std::string(script_name)).ok(),
                "the lines before the bad one are a good script");
        require(parse_script(first_lines(text, line), std::string(script_name)).error() ==
                    result.error(),
                "a text that ends at the bad line has the same error");
        return 0;
    }

    const Script& script = *result;
    require(script.name == script_name, "a script keeps its name");
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        require(script.steps[i].line >= 1 && script.steps[i].line <= lines,
                "every step comes from a line of the text");
        require(i == 0 || script.steps[i - 1].line <= script.steps[i].line,
                "steps come in the order of their lines");
    }
    const auto again = parse_script(written(script), std::string(script_name));
    require(again.ok(), "a script written back reads back: " + again.error());
    require(commands_of(*again) == commands_of(script),
            "a script written back reads back as the same steps");
    return 0;
}
