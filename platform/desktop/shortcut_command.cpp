#include "platform/desktop/shortcut_command.h"

#include "platform/text/code_page.h"

namespace platform::desktop {
namespace {

// More digits than any command can have characters: such a count is cut short whatever follows.
constexpr std::size_t max_count_digits = 6;

std::u16string_view without_leading_spaces(std::u16string_view text) {
    const std::size_t start = text.find_first_not_of(u' ');
    return start == std::u16string_view::npos ? std::u16string_view() : text.substr(start);
}

Result<ShortcutCommand, ShortcutError> split_command(std::u16string_view command) {
    command = without_leading_spaces(command);
    std::u16string_view program;
    std::u16string_view rest;
    if (command.starts_with(u'"')) {
        const std::size_t close = command.find(u'"', 1);
        if (close == std::u16string_view::npos) return ShortcutError::unclosed_quote;
        program = command.substr(1, close - 1);
        rest = command.substr(close + 1);
    } else {
        const std::size_t space = command.find(u' ');
        program = command.substr(0, space);
        rest = space == std::u16string_view::npos ? std::u16string_view() : command.substr(space);
    }
    if (program.empty()) return ShortcutError::no_program;
    ShortcutCommand result{std::u16string(program), std::nullopt};
    if (const std::u16string_view parameters = without_leading_spaces(rest); !parameters.empty())
        result.parameters = std::u16string(parameters);
    return result;
}

}  // namespace

Result<ShortcutCommand, ShortcutError> read_shortcut(std::string_view bytes,
                                                     const text::CodePage& code_page) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::size_t digits = 0;
    std::size_t count = 0;
    while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9') {
        if (digits == max_count_digits) return ShortcutError::cut_short;
        count = count * 10 + static_cast<std::size_t>(bytes[digits] - '0');
        ++digits;
    }
    if (digits == 0) return ShortcutError::no_count;
    if (digits == bytes.size() || bytes[digits] != '#') return ShortcutError::no_separator;
    const std::u16string command = code_page.decode(bytes.substr(digits + 1));
    if (command.size() < count) return ShortcutError::cut_short;
    return split_command(std::u16string_view(command).substr(0, count));
}

std::u16string_view describe(ShortcutError error) {
    switch (error) {
        case ShortcutError::none:
            return u"";
        case ShortcutError::no_count:
            return u"The shortcut does not begin with the length of its command.";
        case ShortcutError::no_separator:
            return u"The shortcut has no \"#\" after the length of its command.";
        case ShortcutError::cut_short:
            return u"The shortcut's command is shorter than its length says.";
        case ShortcutError::no_program:
            return u"The shortcut names no program.";
        case ShortcutError::unclosed_quote:
            return u"The shortcut's program path has no closing quote.";
    }
    return u"";
}

}  // namespace platform::desktop
