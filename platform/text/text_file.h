#pragma once

#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform::text {

// Reads a regular file of at most limit bytes: its whole text, or why it was refused (without the
// file's name). A folder, a device or a FIFO is refused before
// anything is read, and no more than limit + 1 bytes are ever read, so a file that never ends
// costs what one just too large does.
Result<std::string> read_text_file(const std::filesystem::path& file, std::size_t limit);

// A size as messages name a limit: "64 KiB", "16 MiB".
std::string size_text(std::size_t bytes);

}  // namespace platform::text
