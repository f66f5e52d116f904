#include "platform/runner/check/shortcut_reading.h"

#include <charconv>

namespace platform::runner::check {

ShortcutReading read_shortcut(std::string_view bytes, const text::CodePage& code_page) {
    ShortcutReading reading;
    bytes = bytes.substr(0, bytes.find('\0'));
    const auto separator = bytes.find('#');
    const std::string_view count = bytes.substr(0, separator);
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), reading.count);
    if (separator == std::string_view::npos || count.empty() || error != std::errc() ||
        end != count.data() + count.size()) {
        reading.problem = ShortcutProblem::no_count;
        return reading;
    }
    const std::u16string command = code_page.decode(bytes.substr(separator + 1));
    reading.characters = command.size();
    if (command.find(u'\uFFFD') != std::u16string::npos) {
        reading.problem = ShortcutProblem::undecodable;
        return reading;
    }
    if (reading.count != reading.characters) {
        reading.problem = ShortcutProblem::count_mismatch;
        return reading;
    }
    if (command.starts_with(u'"')) {
        const auto quote = command.find(u'"', 1);
        reading.target = command.substr(1, quote == std::u16string::npos ? quote : quote - 1);
    } else {
        reading.target = command.substr(0, command.find(u' '));
    }
    if (reading.target.empty()) reading.problem = ShortcutProblem::no_target;
    return reading;
}

}  // namespace platform::runner::check
