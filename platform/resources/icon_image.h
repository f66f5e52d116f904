#pragma once

#include "platform/resources/image.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::resources {

// One image of an icon. The vectors hold one value a pixel, the top row first, like the image.
struct IconImage {
    Image image{};
    // 1 where the AND mask lets the background show through, 0 where the image covers it.
    std::vector<std::uint8_t> mask{};
    // Opacity from 0 to 255, for 32-bit images whose alpha channel is in use; empty otherwise.
    std::vector<std::uint8_t> alpha{};
};

// An RT_ICON resource: a DIB of twice the icon's height holding the colour image, then the 1-bit
// AND mask. PNG-compressed images are refused.
Result<IconImage> decode_icon_image(std::span<const std::byte> data);

}  // namespace platform::resources
