// CreateBitmap's depths, and blits between monochrome and colour bitmaps.
#include "drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using gdi_testing::Canvas;
using gdi_testing::display;
using platform::gdi::BitmapError;
using platform::gdi::Gdi;
using platform::gdi::PixelFormat;

// One bitmap to create and what must come back. bits is the input as CreateBitmap takes it, each
// row padded to an even number of bytes; kept_bits, width_bytes and rgb describe the bitmap
// afterwards.
struct DepthCase {
    std::string name;
    UINT bits_per_pixel;
    int width;
    int height;
    std::vector<std::uint8_t> bits;
    // The depth that get_object reports, which need not be the depth asked for: 24 bits go in and
    // 32 are kept.
    WORD kept_bits;
    // Bytes in a row as kept, not as passed in. Three 24-bit pixels arrive in 10 bytes but are
    // kept in 3 * 4 = 12.
    LONG width_bytes;
    std::vector<std::uint32_t> rgb;  // rows top first
};

class CreateBitmapDepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(CreateBitmapDepthTest, ReadsWordAlignedRows) {
    const DepthCase& c = GetParam();
    Gdi gdi(display());
    // The plane count is fixed at 1 here, so a case varies only in size, depth and bits.
    const auto bitmap = gdi.create_bitmap(c.width, c.height, 1, c.bits_per_pixel, c.bits.data());
    ASSERT_TRUE(bitmap.ok());
    // The reference reads the bitmap's own pixels, so it must not be used after delete_object
    // below.
    const platform::gdi::Surface& surface = *gdi.bitmap_surface(*bitmap);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(surface.rgb(x, y), c.rgb[static_cast<std::size_t>(y) * c.width + x])
                << x << "," << y;
    BITMAP record{};
    ASSERT_EQ(gdi.get_object(*bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmBitsPixel, c.kept_bits);
    EXPECT_EQ(record.bmWidthBytes, c.width_bytes);
    EXPECT_EQ(record.bmPlanes, 1);
    gdi.delete_object(*bitmap);
}

// Pixels as surface.rgb gives them, with red in the high byte. A COLORREF has red in the low byte,
// so the two must not be mixed for colours other than greys.
constexpr std::uint32_t W = 0xFFFFFF;
constexpr std::uint32_t K = 0x000000;

// A set bit is white and the high bit is leftmost: 0b10110000 then 0b01 gives W K W W K K K K K W,
// and the six ones after it must not show. The 24-bit pixels are stored blue, green, red, so 0x56,
// 0x34, 0x12 reads as 0x123456. The 0xEE bytes are padding; a reader that took rows as nine bytes
// would shift the second row by one.
INSTANTIATE_TEST_SUITE_P(
    Depths, CreateBitmapDepthTest,
    testing::Values(
        // Ten pixels a row take two bytes; the last six bits of each row are padding.
        DepthCase{"Monochrome",
                  1,
                  10,
                  2,
                  {0b10110000, 0b01111111, 0b00000001, 0b10000000},
                  1,
                  2,
                  {W, K, W, W, K, K, K, K, K, W, K, K, K, K, K, K, K, W, W, K}},
        // Three pixels a row take nine bytes, padded to ten.
        DepthCase{"TwentyFourBits",
                  24,
                  3,
                  2,
                  {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xEE,
                   0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xEE},
                  32,
                  12,
                  {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, W, K}}),
    [](const testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

struct RefusedCase {
    UINT planes;
    UINT bits_per_pixel;
};

class CreateBitmapRefusedTest : public testing::TestWithParam<RefusedCase> {};

// The size is a valid 4 by 4 and null bits are accepted elsewhere, so only the planes and the
// depth can cause the refusal.
TEST_P(CreateBitmapRefusedTest, SaysTheFormatIsNotKept) {
    Gdi gdi(display());
    const auto bitmap =
        gdi.create_bitmap(4, 4, GetParam().planes, GetParam().bits_per_pixel, nullptr);
    EXPECT_FALSE(bitmap.ok());
    EXPECT_EQ(bitmap.error(), BitmapError::unsupported_format);
}

// One bit and 32 bits are both accepted with one plane, so {2, 1} and {0, 32} fail on the plane
// count alone. 15 and 33 sit right beside ordinary depths and must not be rounded to them.
INSTANTIATE_TEST_SUITE_P(Formats, CreateBitmapRefusedTest,
                         testing::Values(RefusedCase{1, 0}, RefusedCase{1, 2}, RefusedCase{1, 4},
                                         RefusedCase{1, 8}, RefusedCase{1, 15}, RefusedCase{1, 33},
                                         RefusedCase{2, 1}, RefusedCase{0, 32}, RefusedCase{3, 8}));

TEST(CreateBitmap, RefusesBadSizesAndTooMuchMemory) {
    Gdi gdi(display());
    EXPECT_EQ(gdi.create_bitmap(-1, 4, 1, 1, nullptr).error(), BitmapError::invalid_size);
    EXPECT_EQ(gdi.create_bitmap(4, -1, 1, 24, nullptr).error(), BitmapError::invalid_size);
    // Each side is acceptable alone; the product is not. At the four bytes a 24-bit pixel is kept
    // in, 30000 * 30000 pixels need 3,600,000,000 bytes, more than a signed 32-bit int can hold.
    EXPECT_EQ(gdi.create_bitmap(30000, 30000, 1, 24, nullptr).error(), BitmapError::too_large);
    // A zero side is not an error, unlike a negative one: the result is still a bitmap object with
    // a usable handle.
    const auto empty = gdi.create_bitmap(0, 4, 1, 1, nullptr);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(gdi.get_object_type(*empty), static_cast<DWORD>(OBJ_BITMAP));
}

// A memory DC holding a monochrome bitmap of one row: white, black, white, black.
struct MonoCanvas {
    // Members are initialised in the order they are declared, so dc and bitmap exist before
    // select_object uses them. Moving previous above either of them would select uninitialised
    // handles.
    explicit MonoCanvas(Gdi& gdi)
        : gdi(gdi),
          dc(gdi.create_compatible_dc(nullptr)),
          bitmap(*gdi.create_bitmap(4, 1, 1, 1, bits)),
          previous(gdi.select_object(dc, bitmap)) {}
    ~MonoCanvas() {
        // The old bitmap goes back first, so that the one being deleted is no longer selected into
        // a DC.
        gdi.select_object(dc, previous);
        gdi.delete_object(bitmap);
        gdi.delete_dc(dc);
    }
    // A copy would hold the same handles and release them a second time.
    MonoCanvas(const MonoCanvas&) = delete;
    MonoCanvas& operator=(const MonoCanvas&) = delete;

    // Four pixels need only half a byte, but a row takes two. The high bits 1010 are the pixels.
    static constexpr std::uint8_t bits[2] = {0b10100000, 0};
    // Held by reference and used in the destructor, so the Gdi must be declared before the
    // MonoCanvas and outlive it.
    Gdi& gdi;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

class MonochromeToColourTest : public testing::TestWithParam<int> {};

TEST_P(MonochromeToColourTest, BlackTakesTheTextColourAndWhiteTheBackground) {
    Gdi gdi(display(GetParam()));
    MonoCanvas mono(gdi);
    // Green is neither the text nor the background colour, so a pixel the blits leave alone can be
    // told from one they paint.
    Canvas dest(gdi, 8, 2, RGB(0, 255, 0));
    gdi.dc(dest.dc)->set_text_color(RGB(255, 0, 0));
    gdi.dc(dest.dc)->set_bk_color(RGB(0, 0, 255));
    // The source DC's own colours play no part.
    gdi.dc(mono.dc)->set_text_color(RGB(0, 255, 255));
    gdi.dc(mono.dc)->set_bk_color(RGB(255, 255, 0));

    EXPECT_EQ(gdi.bit_blt(dest.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY), TRUE);
    // Four source pixels over eight columns: each bit of the row fills two neighbours in row 1.
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 1, 8, 1, mono.dc, 0, 0, 4, 1, SRCCOPY), TRUE);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    // The bits 1, 0, 1, 0 become blue, red, blue, red. Channels are all 0 or 255, which 565 keeps
    // exactly, so one table serves both depths.
    const COLORREF expected[2][8] = {
        {blue, red, blue, red, RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 255, 0)},
        {blue, blue, red, red, blue, blue, red, red}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dest.at(x, y), expected[y][x]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, MonochromeToColourTest, testing::Values(16, 32));

TEST(MonochromeBitmaps, ColourBlitsMakeTheSourceBackgroundWhiteAndTheRestBlack) {
    Gdi gdi(display());
    MonoCanvas mono(gdi);
    // The source row ends up green, white, black, green, with green matching the background colour
    // set below.
    Canvas source(gdi, 4, 1, RGB(0, 128, 0));
    source.surface().set_pixel(1, 0, platform::gdi::to_device(PixelFormat::xrgb8888, 0xFFFFFF));
    source.surface().set_pixel(2, 0, platform::gdi::to_device(PixelFormat::xrgb8888, 0));
    // Here the source DC's background colour decides, the reverse of the monochrome-to-colour
    // blit, where the destination's colours do.
    gdi.dc(source.dc)->set_bk_color(RGB(0, 128, 0));

    EXPECT_EQ(gdi.bit_blt(mono.dc, 0, 0, 4, 1, source.dc, 0, 0, SRCCOPY), TRUE);
    const platform::gdi::Surface& bits = *gdi.bitmap_surface(mono.bitmap);
    EXPECT_EQ(bits.format(), PixelFormat::mono);
    // Even white is black here: only the background colour turns white.
    const std::uint32_t expected[] = {W, K, K, W};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bits.rgb(x, 0), expected[x]) << x;
}

TEST(MonochromeBitmaps, DrawingTakesTheNearerOfBlackAndWhite) {
    Gdi gdi(display());
    MonoCanvas mono(gdi);
    // The channels of this brush average about 173, above the middle of 0 to 255. Those of the
    // dark one average 120, although its green of 130 alone would fall on the white side.
    const HBRUSH light = gdi.create_solid_brush(RGB(200, 180, 140));
    const HBRUSH dark = gdi.create_solid_brush(RGB(120, 130, 110));
    EXPECT_EQ(gdi.fill_rect(mono.dc, {0, 0, 2, 1}, dark), 1);
    EXPECT_EQ(gdi.fill_rect(mono.dc, {2, 0, 4, 1}, light), 1);
    // The row starts white, black, white, black, so pixels 0 and 3 are the ones that must change.
    // Pixels 1 and 2 would pass even if nothing were drawn.
    EXPECT_EQ(gdi.get_pixel(mono.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(gdi.get_pixel(mono.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(gdi.get_pixel(mono.dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(gdi.get_pixel(mono.dc, 3, 0), RGB(255, 255, 255));
    gdi.delete_object(light);
    gdi.delete_object(dark);
}

}  // namespace
