/*
 * Checks that copying a surface into a 32-bit frame gives the colours the surface reads back, and
 * writes nothing past the end of each row's pixels.
 */
#include "platform/display/window/xrgb_frame.h"

#include "test_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::gdi::PixelFormat;

class XrgbFrameTest : public testing::TestWithParam<PixelFormat> {};

TEST_P(XrgbFrameTest, EveryPixelAsItReadsBackAndThePaddingUntouched) {
    const auto surface = testing_support::test_surface(GetParam(), 61, 37);
    // Rows are longer than their pixels: 61 * 4 + 12 = 256 bytes, of which the last 12 are
    // padding. A copy that took the pitch for the width would go astray from the second row on.
    const int pitch = surface.width() * 4 + 12;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * surface.height(), 0xA5);
    platform::display::copy_as_xrgb8888(surface, pixels.data(), pitch);

    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            std::uint32_t pixel;
            // The buffer is made of bytes, so memcpy reads a whole pixel without breaking
            // alignment or aliasing rules.
            std::memcpy(&pixel, &pixels[y * pitch + x * 4], sizeof pixel);
            ASSERT_EQ(pixel, surface.rgb(x, y)) << "at " << x << "," << y;
        }
        for (int i = surface.width() * 4; i < pitch; ++i) {
            ASSERT_EQ(pixels[y * pitch + i], 0xA5) << "padding of row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, XrgbFrameTest,
                         testing::Values(PixelFormat::rgb565, PixelFormat::xrgb8888),
                         [](const auto& info) {
                             return info.param == PixelFormat::rgb565 ? "Rgb565" : "Xrgb8888";
                         });

}  // namespace
