#pragma once

#include <windef.h>

#include "platform/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::authoring {

// The attributes a person sets by letter, as the panel's attrib takes them: +r -r, +h -h, +s -s,
// +a -a. Bits in neither word are kept.
struct AttributeChange {
    DWORD set = 0;
    DWORD cleared = 0;

    bool empty() const { return set == 0 && cleared == 0; }
    DWORD applied_to(DWORD word) const { return (word & ~cleared) | set; }
};

// Adds one argument (+r, -H, ...) to the change; false when it is none. A letter both set and
// cleared is the caller's to refuse.
bool add_letter(std::string_view argument, AttributeChange& change);

// The letters of a word in their places, R H S A, and D for a folder: "-" where a bit is clear.
std::string attribute_letters(DWORD word);

// A host file's attribute word as the panel reads it, and where it came from.
struct HostWord {
    DWORD word = 0;
    bool folder = false;
    // Why the word is the one the panel makes up from the file (a folder 0x10, a file 0x20 with
    // 0x01 when its owner may not write it) rather than a stored one; empty for a stored word.
    std::string made_up_because;
};

// The word of the file at path, which is taken as named: a symbolic link is not followed, and a
// link, a device or a pipe is refused, as is a file that cannot be reached.
Result<HostWord> read_host_word(const std::filesystem::path& path);

// Stores the change on the file at path as the panel stores a word it is given: in the extended
// attribute, with the folder bit as the file's kind says and, for a file, its owner's write
// permission matching the read-only bit. A symbolic link is not followed.
Result<void> change_host_word(const std::filesystem::path& path, const AttributeChange& change);

}  // namespace platform::authoring
