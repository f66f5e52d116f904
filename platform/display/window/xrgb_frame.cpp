/*
 * Reads a surface pixel by pixel into a caller's 32-bit frame buffer.
 */
#include "platform/display/window/xrgb_frame.h"

#include <cstring>

namespace platform::display {

void copy_as_xrgb8888(const gdi::Surface& surface, std::uint8_t* pixels, int pitch) {
    for (int y = 0; y < surface.height(); ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint32_t rgb = surface.rgb(x, y);
            // memcpy lets the row sit at any alignment, unlike a direct 32-bit store.
            std::memcpy(row + x * sizeof rgb, &rgb, sizeof rgb);
        }
    }
}

}  // namespace platform::display
