#pragma once

#include "platform/storage/storage.h"
#include "platform/text/code_page.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::runner::check {

// What is wrong with a shortcut file as the panel's shell reads it: the count, "#", the command
// (a quoted or bare target and its arguments), up to a zero byte.
enum class ShortcutProblem {
    none,
    no_count,        // it does not start with decimal digits and "#"
    undecodable,     // the command holds bytes that are no character of the code page
    count_mismatch,  // the count is not the number of the command's characters
    no_target,       // the command names no program
};

struct ShortcutReading {
    ShortcutProblem problem = ShortcutProblem::none;
    std::size_t count = 0;       // as written
    std::size_t characters = 0;  // of the command, in UTF-16 characters
    std::u16string target;       // without its quotes
};

ShortcutReading read_shortcut(std::string_view bytes, const text::CodePage& code_page);

// A shortcut file as the desktop reads it: no more than its first bytes, whatever its size.
struct ShortcutFile {
    std::string bytes;       // at most desktop::max_shortcut_bytes
    std::uint64_t size = 0;  // of the whole file

    bool cut_short() const { return size > bytes.size(); }
    // What a finding on a file longer than the desktop reads adds to its message; empty for
    // one read whole.
    std::string cut_note() const;
};

// nullopt when the file cannot be opened or read.
std::optional<ShortcutFile> read_shortcut_file(storage::Storage& storage, std::u16string_view path);

}  // namespace platform::runner::check
