/*
 * Judges shortcut files by running them through the desktop's own reader and turning its errors
 * into finding codes and sentences. read_shortcut_file fetches the bytes, up to the desktop's
 * limit, along with the file's full size; shortcut_defect takes bytes alone and touches no
 * storage. The note on a file cut short is kept apart in cut_note, for the caller to append.
 */
#include "platform/check/shortcut_reading.h"

#include "platform/desktop/desktop.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <span>

namespace platform::check {

std::optional<ShortcutDefect> shortcut_defect(std::string_view bytes,
                                              const text::CodePage& code_page) {
    const auto read = desktop::read_shortcut(bytes, code_page);
    if (read.ok()) {
        // The desktop opens it, but a character the code page has not is in no file's name.
        const bool undecodable =
            read->program.find(u'\uFFFD') != std::u16string::npos ||
            read->parameters.value_or(u"").find(u'\uFFFD') != std::u16string::npos;
        if (!undecodable) return std::nullopt;
        return ShortcutDefect{"shortcut_undecodable",
                              "the shortcut holds bytes that are no characters of the panel's "
                              "code page " +
                                  std::to_string(code_page.number())};
    }
    // The shell's error box, as a finding's sentence.
    std::string why = text::to_utf8(desktop::describe(read.error()));
    // The full stop goes and the first letter becomes small, so that the sentence can run on into
    // the clause added below. The arithmetic needs a capital from A to Z: 'T' is 19 past 'A', and
    // 19 past 'a' is 't'.
    if (why.ends_with('.')) why.pop_back();
    if (!why.empty()) why[0] = static_cast<char>(why[0] - 'A' + 'a');
    why += ", so the desktop cannot open it";
    // Both errors about the count share one code.
    switch (read.error()) {
        case desktop::ShortcutError::no_count:
        case desktop::ShortcutError::no_separator:
            return ShortcutDefect{"shortcut_no_count", why};
        case desktop::ShortcutError::cut_short:
            return ShortcutDefect{"shortcut_count_mismatch", why};
        case desktop::ShortcutError::no_program:
            return ShortcutDefect{"shortcut_no_target", why};
        case desktop::ShortcutError::unclosed_quote:
            return ShortcutDefect{"shortcut_unclosed_quote", why};
        case desktop::ShortcutError::none:
            break;
    }
    return std::nullopt;
}

std::string ShortcutFile::cut_note() const {
    if (!cut_short()) return {};
    // Begins with a space, so it can be joined directly to the end of a message.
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
    // The limit is applied before any memory is taken, so a huge file costs no more than the
    // desktop's maximum.
    read.bytes.resize(std::min<std::uint64_t>(*size, desktop::max_shortcut_bytes));
    std::size_t filled = 0;
    // One read may return fewer bytes than asked for, so reading goes on until the buffer is full
    // or a read returns nothing. An error drops what was read so far.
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

}  // namespace platform::check
