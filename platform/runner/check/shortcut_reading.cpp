#include "platform/runner/check/shortcut_reading.h"

#include "platform/desktop/desktop.h"

#include <algorithm>
#include <charconv>
#include <span>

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

std::string ShortcutFile::cut_note() const {
    if (!cut_short()) return {};
    return " (the file has " + std::to_string(size) + " bytes; the desktop reads only its first " +
           std::to_string(desktop::max_shortcut_bytes) + ", and the rest is not the shortcut's)";
}

std::optional<ShortcutFile> read_shortcut_file(storage::Storage& storage,
                                               std::u16string_view path) {
    storage::OpenMode mode;
    mode.sharing.read = true;
    mode.sharing.share_read = true;
    auto file = storage.open(path, mode);
    if (!file) return std::nullopt;
    const auto size = file->size();
    if (!size) return std::nullopt;
    ShortcutFile read;
    read.size = *size;
    read.bytes.resize(std::min<std::uint64_t>(*size, desktop::max_shortcut_bytes));
    std::size_t filled = 0;
    while (filled < read.bytes.size()) {
        const storage::Transfer done =
            file->read(std::as_writable_bytes(std::span<char>(read.bytes).subspan(filled)));
        if (done.error != storage::Error::none) return std::nullopt;
        if (done.bytes == 0) break;
        filled += done.bytes;
    }
    // A file that ended early is no longer than what was read.
    if (filled < read.bytes.size()) read.size = filled;
    read.bytes.resize(filled);
    return read;
}

}  // namespace platform::runner::check
