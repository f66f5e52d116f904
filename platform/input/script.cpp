#include "platform/input/script.h"

#include "platform/input/key_names.h"
#include "platform/text/text_file.h"
#include "platform/text/utf.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace platform::input {
namespace {

constexpr std::string_view blanks = " \t";

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = trim(text)).empty()) {
        const auto end = std::min(text.find_first_of(blanks), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

template <class Number>
std::optional<Number> whole_number(std::string_view word) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || std::cmp_less(value, 0))
        return std::nullopt;
    return value;
}

using Actions = std::vector<ScriptAction>;

// Each parser gets the command's arguments and returns false when they are not what its
// command expects.
template <class Stylus>
bool parse_stylus(std::string_view arguments, Actions& actions) {
    const auto words = words_of(arguments);
    if (words.size() != 2) return false;
    const auto x = whole_number<int>(words[0]);
    const auto y = whole_number<int>(words[1]);
    if (!x || !y) return false;
    actions.emplace_back(InputEvent{Stylus{*x, *y}});
    return true;
}

bool parse_tap(std::string_view arguments, Actions& actions) {
    if (!parse_stylus<StylusDown>(arguments, actions)) return false;
    const auto& down = std::get<StylusDown>(std::get<InputEvent>(actions.back()));
    actions.emplace_back(InputEvent{StylusUp{down.x, down.y}});
    return true;
}

bool parse_key(std::string_view arguments, Actions& actions) {
    const auto words = words_of(arguments);
    if (words.size() != 1) return false;
    const auto key = virtual_key_named(words[0]);
    if (!key) return false;
    actions.emplace_back(InputEvent{KeyPress{*key}});
    return true;
}

bool parse_text(std::string_view arguments, Actions& actions) {
    if (arguments.empty()) return false;
    for (const char16_t unit : text::from_utf8(arguments)) {
        actions.emplace_back(InputEvent{Character{unit}});
    }
    return true;
}

bool parse_wait(std::string_view arguments, Actions& actions) {
    const auto words = words_of(arguments);
    if (words.size() != 1) return false;
    const auto milliseconds = whole_number<unsigned>(words[0]);
    if (!milliseconds) return false;
    actions.emplace_back(Wait{*milliseconds});
    return true;
}

bool parse_screenshot(std::string_view arguments, Actions& actions) {
    const std::string_view file = trim(arguments);
    if (file.size() <= 4 || !file.ends_with(".png")) return false;
    actions.emplace_back(Screenshot{std::filesystem::path(file)});
    return true;
}

// "a, b or c"
std::string listed(const auto& items, auto name_of) {
    std::string list;
    const auto count = std::size(items);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += name_of(items[i]);
    }
    return list;
}

struct Command {
    std::string_view name;
    std::string_view usage;
    std::string (*what_is_expected)();
    bool keeps_comments;
    bool (*parse)(std::string_view arguments, Actions& actions);
};

std::string coordinates() {
    return "X and Y are whole numbers from 0";
}

constexpr Command commands[] = {
    {"down", "X Y", coordinates, false, parse_stylus<StylusDown>},
    {"move", "X Y", coordinates, false, parse_stylus<StylusMove>},
    {"up", "X Y", coordinates, false, parse_stylus<StylusUp>},
    {"tap", "X Y", coordinates, false, parse_tap},
    {"key", "NAME",
     [] { return "NAME is " + listed(named_keys(), [](const NamedKey& key) { return key.name; }); },
     false, parse_key},
    {"text", "STRING", [] { return std::string("STRING is the characters to type"); }, true,
     parse_text},
    {"wait", "MS", [] { return std::string("MS is a whole number of milliseconds"); }, false,
     parse_wait},
    {"screenshot", "FILE.png", [] { return std::string("FILE.png is a file name ending in .png"); },
     false, parse_screenshot},
};

// The command on a line without leading blanks, or what is wrong with it.
std::string parse_line(std::string_view line, Actions& actions) {
    const auto name_end = std::min(line.find_first_of(blanks), line.size());
    const std::string_view name = line.substr(0, name_end);
    const auto* command = std::ranges::find(commands, name, &Command::name);
    if (command == std::end(commands)) {
        return "unknown command \"" + std::string(name) + "\" (expected " +
               listed(commands, [](const Command& known) { return known.name; }) + ")";
    }
    // The arguments start after the one blank that follows the command.
    std::string_view arguments = line.substr(std::min(name_end + 1, line.size()));
    if (!command->keeps_comments) arguments = arguments.substr(0, arguments.find('#'));
    if (command->parse(arguments, actions)) return {};
    return "expected \"" + std::string(name) + " " + std::string(command->usage) + "\" where " +
           command->what_is_expected() + ", got \"" + std::string(trim(line)) + "\"";
}

}  // namespace

Result<Script> parse_script(std::string_view text, std::string name) {
    Script script{std::move(name), {}};
    int number = 0;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > script_line_limit) {
            return script.name + ":" + std::to_string(number) + ": the line is longer than " +
                   text::size_text(script_line_limit);
        }
        line.remove_prefix(std::min(line.find_first_not_of(blanks), line.size()));
        if (line.empty() || line.starts_with('#')) continue;

        Actions actions;
        const std::string error = parse_line(line, actions);
        if (!error.empty()) {
            return script.name + ":" + std::to_string(number) + ": " + error;
        }
        for (auto& action : actions) script.steps.push_back({number, std::move(action)});
    }
    return script;
}

Result<Script> load_script(const std::filesystem::path& file) {
    const Result<std::string> read = text::read_text_file(file, script_size_limit);
    if (!read) return file.string() + ": cannot read: " + read.error();
    return parse_script(*read, file.string());
}

// No more than one byte past the limit is read, so an input that never ends costs what one just
// too large does.
Result<Script> read_script(int descriptor, std::string name) {
    std::string text;
    char buffer[65536];
    while (text.size() <= script_size_limit) {
        const std::size_t wanted = std::min(sizeof buffer, script_size_limit + 1 - text.size());
        const ssize_t count = ::read(descriptor, buffer, wanted);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return name + ": cannot read: " + std::strerror(errno);
        if (count == 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    if (text.size() > script_size_limit)
        return name + ": cannot read: it is larger than " + text::size_text(script_size_limit);
    return parse_script(text, std::move(name));
}

}  // namespace platform::input
