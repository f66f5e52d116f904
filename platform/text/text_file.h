#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::text {

// The file's whole text, or why it was refused (without the file's name).
struct TextFileResult {
    std::optional<std::string> text;
    std::string error;
};

// Reads a regular file of at most limit bytes. A folder, a device or a FIFO is refused before
// anything is read, and no more than limit + 1 bytes are ever read, so a file that never ends
// costs what one just too large does.
TextFileResult read_text_file(const std::filesystem::path& file, std::size_t limit);

// A size as messages name a limit: "64 KiB", "16 MiB".
std::string size_text(std::size_t bytes);

}  // namespace platform::text
