#pragma once

#include <cstdint>
#include <vector>

namespace platform::fonts {

// One rendered character: coverage 0..255 a pixel (only 0 and 255 when rendered without
// antialiasing), placed relative to the pen position on the baseline.
struct Glyph {
    int left = 0;  // from the pen position to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    int advance = 0;                     // whole pixels
    std::vector<std::uint8_t> coverage;  // rows * width, top row first

    std::uint8_t at(int x, int y) const {
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

}  // namespace platform::fonts
