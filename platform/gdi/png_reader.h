#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::gdi {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// Reads any PNG as 8-bit RGB (alpha composed over black). Returns an empty string on success,
// else what went wrong.
std::string read_png(const std::filesystem::path& path, RgbImage& image);

}  // namespace platform::gdi
