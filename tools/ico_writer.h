#pragma once

#include "platform/resources/image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

// One image of an icon file.
struct IconPicture {
    // The colours where the icon covers the background. Square, at most 255 pixels a side.
    platform::resources::Image image;
    // One value a pixel, top row first: 1 where the background shows through.
    std::vector<std::uint8_t> mask;
    // 4, 8 or 24.
    int bit_count = 24;
    // For 4 and 8 bits: at most 16 or 256 colours; each pixel takes the nearest.
    std::vector<std::uint32_t> palette;
};

// An .ico file: ICONDIR, one ICONDIRENTRY an image, then each image as a DIB of twice its
// height (colours, then the 1-bit AND mask), bottom-up. Pixels behind the mask are black, so
// that drawing with the mask and the colours leaves the background as it was.
std::vector<std::byte> encode_ico(std::span<const IconPicture> pictures);

}  // namespace tools
