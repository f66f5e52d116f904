#pragma once

#include "platform/input/input_event.h"
#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::input {

// Lets time pass before the next command.
struct Wait {
    unsigned milliseconds;
};
// Writes the screen as it is now; a relative name is relative to the current directory.
struct Screenshot {
    std::filesystem::path file;
};

using ScriptAction = std::variant<InputEvent, Wait, Screenshot>;

// One thing a script does; a command can make several (tap, text).
struct ScriptStep {
    int line;
    ScriptAction action;
};

// What a person does to the panel, written down: one command a line.
//   down X Y | move X Y | up X Y | tap X Y   the stylus, in screen coordinates
//   key NAME                                  return, escape, tab, space, backspace, arrows
//   text STRING                               the rest of the line typed, '#' included
//   wait MS | screenshot FILE.png
// '#' starts a comment anywhere but in text; blank lines are ignored.
struct Script {
    std::string name;  // names the script in messages
    std::vector<ScriptStep> steps;
};

// Far beyond any script a person writes; a larger file or line is not a script.
inline constexpr std::size_t script_size_limit = 16 * 1024 * 1024;
inline constexpr std::size_t script_line_limit = 64 * 1024;

// The script, or the first bad line: "name:line: what was expected".
Result<Script> parse_script(std::string_view text, std::string name);
// Reads a regular file of at most script_size_limit bytes.
Result<Script> load_script(const std::filesystem::path& file);
// Reads what an open descriptor gives until its end (a pipe, a terminal, a file), at most
// script_size_limit bytes; name stands for it in messages.
Result<Script> read_script(int descriptor, std::string name);

}  // namespace platform::input
