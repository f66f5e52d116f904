#pragma once

#include "platform/storage/storage.h"
#include "platform/text/code_page.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::check {

// Why a shortcut in the shortcut folder fails on the desktop, read by the desktop's own reader.
struct ShortcutDefect {
    std::string code;
    std::string message;  // without the note on a file cut short
};

// nullopt when the desktop reads a program from the shortcut (whether that program is on the
// panel is another question).
std::optional<ShortcutDefect> shortcut_defect(std::string_view bytes,
                                              const text::CodePage& code_page);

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

}  // namespace platform::check
