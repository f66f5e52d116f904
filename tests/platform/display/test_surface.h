#pragma once

#include "platform/gdi/surface.h"

#include <windef.h>
#include <wingdi.h>

namespace testing_support {

// A screen whose every pixel differs from its neighbours in some channel: a
// gradient with a few saturated rectangles on it, so that an offset, a swapped
// channel or a lost bit shows.
inline platform::gdi::Surface test_surface(platform::gdi::PixelFormat format, int width = 800,
                                           int height = 480) {
    using namespace platform::gdi;
    Surface surface(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<BYTE>(x * 255 / (width - 1));
            const auto green = static_cast<BYTE>(y * 255 / (height - 1));
            const auto blue = static_cast<BYTE>((x + 3 * y) & 0xFF);
            surface.set_pixel(x, y, to_device(format, RGB(red, green, blue)));
        }
    }
    const int w = width / 8;
    const int h = height / 8;
    surface.fill({w, h, 2 * w, 2 * h}, to_device(format, RGB(255, 0, 0)));
    surface.fill({3 * w, h, 4 * w, 2 * h}, to_device(format, RGB(0, 255, 0)));
    surface.fill({5 * w, h, 6 * w, 2 * h}, to_device(format, RGB(0, 0, 255)));
    surface.fill({w, 5 * h, 3 * w, 7 * h}, to_device(format, RGB(255, 255, 255)));
    surface.fill({4 * w, 5 * h, 7 * w, 6 * h}, to_device(format, RGB(0, 0, 0)));
    return surface;
}

}  // namespace testing_support
