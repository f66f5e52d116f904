#pragma once

#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {
class CodePage;
}

namespace platform::desktop {

// What a shortcut starts: a program and what it is given.
struct ShortcutCommand {
    std::u16string program;
    std::optional<std::u16string> parameters;  // absent when the command names only the program
    bool operator==(const ShortcutCommand&) const = default;
};

enum class ShortcutError {
    none,
    no_count,        // the text does not begin with the count of the command's characters
    no_separator,    // no "#" after the count
    cut_short,       // fewer characters follow than the count says
    no_program,      // the command names no program
    unclosed_quote,  // the program's path opens a quote and never closes it
};

// Reads a shortcut as the panel's shell reads its text format: the count of the command's
// characters in decimal, "#", and the command in the panel's code page, up to a zero byte or the
// end of the file. The command is the count's characters; what follows them (a line end, say) is
// not read. A program path in double quotes may hold spaces; whatever follows the program,
// spaces between them dropped, is its parameters.
Result<ShortcutCommand, ShortcutError> read_shortcut(std::string_view bytes,
                                                     const text::CodePage& code_page);

// Why a shortcut cannot be opened, as the shell's error box says it.
std::u16string_view describe(ShortcutError error);

}  // namespace platform::desktop
