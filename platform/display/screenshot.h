#pragma once

#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <filesystem>
#include <string>

namespace platform::display {

// Writes the screen as it is now to a 24-bit PNG; a relative name is relative to the current
// directory. Returns an empty string, or what went wrong, naming the file.
std::string write_screenshot(const gdi::Surface& screen, const std::filesystem::path& file);

// Whether a screenshot could be written to file later: its folder exists and may be written,
// and the name is not taken by a folder. Else what is wrong, naming the file, so that a run can
// refuse before it changes anything.
Result<void> check_screenshot_file(const std::filesystem::path& file);

}  // namespace platform::display
