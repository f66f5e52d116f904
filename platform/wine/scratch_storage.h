#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform::wine {

// What a copy between a panel's root and a drive of Wine's left out: links (which the panel
// never follows out of its root, and whose files it does not open), devices, FIFOs and sockets,
// and what lies on another mount, which the panel does not enter.
struct Copied {
    std::vector<std::string> skipped;  // paths from the root, '/' between names
};

// Copies the panel's root into the folder (which exists and is empty), each file's bytes, mode
// and time, and its attribute word where the root keeps one, as Wine keeps a file's hidden and
// system attributes. Or why it could not.
Result<Copied> copy_into_drive(const std::filesystem::path& root,
                               const std::filesystem::path& drive);

// Copies the drive as the run left it into the folder (which exists and is empty), the hidden
// and system attributes Wine kept as the panel's attribute word. Or why it could not.
Result<Copied> copy_out_of_drive(const std::filesystem::path& drive,
                                 const std::filesystem::path& folder);

}  // namespace platform::wine
