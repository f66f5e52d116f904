#pragma once

#include "platform/storage/storage.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::boot {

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

// Why the entry is not started, for a person: "its attributes are read-only, ...".
std::string pass_over_reason(PassOver verdict, const storage::Entry& entry,
                             std::size_t path_length);

// An entry of a launch folder that the launcher looked at and did not start.
struct PassedOver {
    std::u16string path;  // as the folder's search pattern spells it
    PassOver verdict;
    std::string reason;
    DWORD attributes = 0;
};

// The entries the launcher passed over in the launch folders it searched (their patterns, in
// the order searched) before it came to the program it started, if any.
std::vector<PassedOver> passed_over_entries(storage::Storage& storage,
                                            std::span<const std::string> launch_patterns,
                                            const std::optional<std::string>& started);

// The entries of the launch folder searched with the pattern that the launcher would start, in the
// order the panel lists them.
std::vector<std::u16string> startable_entries(storage::Storage& storage,
                                              const std::string& launch_pattern);

// What "vantrel attrib" must be given to leave the archive bit alone, as in "-r +a"; empty when
// the attribute word holds a bit it does not set (a folder's, say) or needs no change.
std::string attrib_switches(DWORD attributes);

}  // namespace platform::boot
