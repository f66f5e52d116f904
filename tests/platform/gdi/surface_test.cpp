/*
 * Checks the conversion of colours to device pixels and back, and the memory layout of a Surface.
 * The colour table runs each case through 565 in both directions, then converts the result again
 * to show that the loss happens just once. The surface tests cover row packing, the initial black,
 * and a fill that must respect both the surface's edges and the padding bytes of a wider stride.
 */
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

namespace {

using platform::gdi::PixelFormat;
using platform::gdi::Surface;

struct ColorCase {
    COLORREF color;
    // Red takes the top 5 bits, green the next 6 and blue the low 5. RGB(8, 4, 8) keeps 1 in each
    // field: 0x0800 + 0x0020 + 0x0001 = 0x0821.
    std::uint32_t device565;
    // Expansion repeats a field's high bits in the freed low ones, so full intensity returns to
    // 255. For 128, red keeps 16 and comes back as 128 + 4 = 0x84, while green keeps 32 and comes
    // back as 128 + 2 = 0x82.
    std::uint32_t back;  // 0x00RRGGBB read back from 565
};

class Rgb565Test : public testing::TestWithParam<ColorCase> {};

TEST_P(Rgb565Test, KeepsHighBitsAndExpandsThemBack) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(platform::gdi::to_device(PixelFormat::rgb565, c.color), c.device565);
    EXPECT_EQ(platform::gdi::device_to_rgb(PixelFormat::rgb565, c.device565), c.back);
    // A colour read back converts to the same device value again.
    const COLORREF again = platform::gdi::device_to_colorref(PixelFormat::rgb565, c.device565);
    EXPECT_EQ(platform::gdi::to_device(PixelFormat::rgb565, again), c.device565);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Colors, Rgb565Test, testing::Values(
    ColorCase{RGB(0, 0, 0), 0x0000, 0x000000},
    ColorCase{RGB(255, 255, 255), 0xFFFF, 0xFFFFFF},
    ColorCase{RGB(255, 0, 0), 0xF800, 0xFF0000},
    ColorCase{RGB(0, 255, 0), 0x07E0, 0x00FF00},
    ColorCase{RGB(0, 0, 255), 0x001F, 0x0000FF},
    ColorCase{RGB(7, 3, 7), 0x0000, 0x000000},          // below one step: truncated, not rounded
    ColorCase{RGB(8, 4, 8), 0x0821, 0x080408},
    ColorCase{RGB(128, 128, 128), 0x8410, 0x848284},
    ColorCase{RGB(192, 192, 192), 0xC618, 0xC6C3C6},
    ColorCase{RGB(0x12, 0x34, 0x56), 0x11AA, 0x103452}));
// clang-format on

TEST(Surface, XrgbKeepsEveryColourExactly) {
    for (const COLORREF color : {RGB(1, 2, 3), RGB(255, 254, 253), RGB(0x12, 0x34, 0x56)}) {
        const std::uint32_t device = platform::gdi::to_device(PixelFormat::xrgb8888, color);
        // COLORREF has red in its lowest byte, the reverse of 0x00RRGGBB, so unequal channels are
        // needed to expose a swap.
        EXPECT_EQ(platform::gdi::device_to_colorref(PixelFormat::xrgb8888, device), color);
    }
}

TEST(Surface, PacksRowsAndStartsBlack) {
    const Surface surface(5, 3, PixelFormat::rgb565);
    // Five pixels of 2 bytes give 10, with no rounding up to a multiple of 4.
    EXPECT_EQ(surface.stride(), 10);
    EXPECT_EQ(surface.size_bytes(), 30u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.rgb(x, y), 0u);
}

TEST(Surface, FillStaysOnTheSurfaceAndOutOfRowPadding) {
    // Four pixels take 16 bytes of each 24-byte row, leaving bytes 16 to 23 as padding.
    Surface surface(4, 3, PixelFormat::xrgb8888, 24);
    // The rectangle overshoots left, right and bottom; clipped, it covers rows 1 and 2 in full and
    // leaves row 0 black.
    surface.fill({-10, 1, 100, 100}, 0xABCDEF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.rgb(x, y), y >= 1 ? 0xABCDEFu : 0u);
    for (int y = 0; y < 3; ++y)
        for (int b = 16; b < 24; ++b) EXPECT_EQ(surface.row(y)[b], 0) << "padding of row " << y;
}

}  // namespace
