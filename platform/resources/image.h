#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::resources {

// A decoded picture, independent of any screen: width * height pixels as 0x00RRGGBB, the top row
// first. GDI turns it into the screen's format.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels{};

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace platform::resources
