#pragma once

#include "platform/storage/storage.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::check {

// Why the launcher passes over an entry of a launch folder, or none when it would start it.
enum class PassOver {
    none,
    attributes,      // the attribute word is anything but the archive bit alone
    name_ending,     // the name does not end in "exe"
    name_too_short,  // fewer than three characters
    path_too_long,   // the folder and the name do not fit the launch path
};

// The launch path the launcher formats a program's path into, terminator included.
inline constexpr std::size_t launch_path_length = 100;

// The launcher's test of one entry of a launch folder whose paths start with folder_prefix
// ("\Flash Disk\Run\Run1\").
PassOver judge_run_entry(const storage::Entry& entry, std::u16string_view folder_prefix);

// The attribute bits that, set, keep an entry from being started, named for a person:
// "read-only, hidden"; "no attribute bit" for an empty word.
std::string attribute_names(DWORD attributes);

}  // namespace platform::check
