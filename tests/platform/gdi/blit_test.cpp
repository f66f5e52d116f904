#include "drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>

namespace {

using gdi_testing::Canvas;
using gdi_testing::display;
using platform::gdi::Gdi;
using platform::gdi::Rect;
using platform::gdi::Region;

// Exact in both formats, so comparisons with it work in 565 too.
constexpr COLORREF background = RGB(0x10, 0x20, 0x10);
constexpr int src_size = 4;
constexpr int dest_width = 10;
constexpr int dest_height = 8;

// Every source pixel differs from every other and from the background.
COLORREF source_color(int x, int y) {
    return RGB(40 * x + 10, 40 * y + 10, 200);
}

void paint_source(Canvas& canvas) {
    for (int y = 0; y < canvas.surface().height(); ++y)
        for (int x = 0; x < canvas.surface().width(); ++x)
            canvas.surface().set_pixel(
                x, y, platform::gdi::to_device(canvas.surface().format(), source_color(x, y)));
}

struct BlitCase {
    std::string name;
    int x, y, width, height, src_x, src_y;
};

void PrintTo(const BlitCase& c, std::ostream* out) {
    *out << c.name;
}

// What a copy must give: the source where the destination rectangle and the source surface
// both reach, the background elsewhere.
COLORREF expected_pixel(const BlitCase& c, int px, int py) {
    if (c.width <= 0 || c.height <= 0) return background;
    const long long dx = px - static_cast<long long>(c.x);
    const long long dy = py - static_cast<long long>(c.y);
    if (dx < 0 || dy < 0 || dx >= c.width || dy >= c.height) return background;
    const long long sx = c.src_x + dx;
    const long long sy = c.src_y + dy;
    if (sx < 0 || sy < 0 || sx >= src_size || sy >= src_size) return background;
    return source_color(static_cast<int>(sx), static_cast<int>(sy));
}

class BitBltClipTest : public testing::TestWithParam<std::tuple<BlitCase, int>> {};

TEST_P(BitBltClipTest, CopiesOnlyWhereBothSurfacesReach) {
    const auto& [c, bits] = GetParam();
    Gdi gdi(display(bits));
    Canvas src(gdi, src_size, src_size, 0);
    paint_source(src);
    Canvas dest(gdi, dest_width, dest_height, background);
    EXPECT_EQ(gdi.bit_blt(dest.dc, c.x, c.y, c.width, c.height, src.dc, c.src_x, c.src_y, SRCCOPY),
              TRUE);
    for (int y = 0; y < dest_height; ++y)
        for (int x = 0; x < dest_width; ++x) {
            const COLORREF want = platform::gdi::device_to_colorref(
                dest.surface().format(),
                platform::gdi::to_device(dest.surface().format(), expected_pixel(c, x, y)));
            ASSERT_EQ(dest.at(x, y), want) << "at " << x << "," << y;
        }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BitBltClipTest, testing::Combine(testing::Values(
    BlitCase{"Inside", 2, 1, 4, 4, 0, 0},
    BlitCase{"PartOfTheSource", 3, 3, 2, 2, 1, 2},
    BlitCase{"OffTheLeftEdge", -2, 1, 4, 4, 0, 0},
    BlitCase{"OffTheTopEdge", 1, -3, 4, 4, 0, 0},
    BlitCase{"OffTheRightEdge", 8, 2, 4, 4, 0, 0},
    BlitCase{"OffTheBottomEdge", 2, 6, 4, 4, 0, 0},
    BlitCase{"OffEveryEdge", -1, -1, 12, 10, 0, 0},
    BlitCase{"SourceLeftOfItsSurface", 2, 2, 4, 4, -2, 0},
    BlitCase{"SourceAboveItsSurface", 2, 2, 4, 4, 0, -3},
    BlitCase{"SourceRightAndBelow", 2, 2, 4, 4, 2, 3},
    BlitCase{"NegativeEverything", -1, -2, 6, 6, -1, -1},
    BlitCase{"WiderThanTheSource", 0, 0, 10, 8, 0, 0},
    BlitCase{"EntirelyOutside", 20, 20, 4, 4, 0, 0},
    BlitCase{"SourceEntirelyOutside", 0, 0, 4, 4, 9, 9},
    BlitCase{"ZeroWidth", 1, 1, 0, 4, 0, 0},
    BlitCase{"ZeroHeight", 1, 1, 4, 0, 0, 0},
    BlitCase{"NegativeWidth", 5, 1, -4, 4, 0, 0},
    BlitCase{"NegativeHeight", 1, 5, 4, -4, 0, 0},
    BlitCase{"HugeSize", 1, 1, INT_MAX, INT_MAX, 0, 0},
    BlitCase{"HugeNegativePosition", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
    BlitCase{"HugeSourcePosition", 0, 0, 4, 4, INT_MAX, INT_MIN}),
    testing::Values(16, 32)),
    [](const auto& info) {
        return std::get<0>(info.param).name + "_" + std::to_string(std::get<1>(info.param));
    });
// clang-format on

TEST(BitBlt, WindowDcsDrawAtTheirOriginInsideTheirClip) {
    Gdi gdi(display());
    Canvas src(gdi, src_size, src_size, 0);
    paint_source(src);
    gdi.screen().fill(gdi.screen().bounds(),
                      platform::gdi::to_device(gdi.screen().format(), background));
    // A window at (100, 50) whose part right of x = 102 is covered by another window.
    Region visible(Rect{100, 50, 110, 60});
    visible.subtract({102, 0, 800, 480});
    const HDC window = gdi.create_window_dc({100, 50}, visible);
    EXPECT_EQ(gdi.bit_blt(window, -1, 0, 4, 4, src.dc, 0, 0, SRCCOPY), TRUE);
    const platform::gdi::Surface& screen = gdi.screen();
    const std::uint32_t back = platform::gdi::colorref_to_rgb(background);
    for (int y = 48; y < 56; ++y)
        for (int x = 96; x < 106; ++x) {
            std::uint32_t want = back;
            if (x >= 100 && x < 102 && y >= 50 && y < 54)
                want = platform::gdi::colorref_to_rgb(source_color(x - 99, y - 50));
            ASSERT_EQ(screen.rgb(x, y), want) << "at " << x << "," << y;
        }
    gdi.delete_dc(window);
}

TEST(BitBlt, OverlappingCopiesWithinOneSurfaceScroll) {
    Gdi gdi(display());
    Canvas canvas(gdi, 6, 6, background);
    paint_source(canvas);
    // Down and right by one, as scrolling does: every pixel comes from the original.
    EXPECT_EQ(gdi.bit_blt(canvas.dc, 1, 1, 5, 5, canvas.dc, 0, 0, SRCCOPY), TRUE);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) ASSERT_EQ(canvas.at(x, y), source_color(x - 1, y - 1));
    EXPECT_EQ(canvas.at(0, 3), source_color(0, 3));
}

TEST(BitBlt, RasterOperationsWithoutASource) {
    Gdi gdi(display());
    Canvas canvas(gdi, 6, 4, background);
    const HBRUSH brush = gdi.create_solid_brush(RGB(10, 20, 30));
    const HGDIOBJ old = gdi.select_object(canvas.dc, brush);
    EXPECT_EQ(gdi.bit_blt(canvas.dc, 0, 0, 2, 4, nullptr, 0, 0, BLACKNESS), TRUE);
    EXPECT_EQ(gdi.bit_blt(canvas.dc, 2, 0, 2, 4, nullptr, 0, 0, WHITENESS), TRUE);
    EXPECT_EQ(gdi.pat_blt(canvas.dc, 4, 0, 2, 4, PATCOPY), TRUE);
    EXPECT_EQ(canvas.at(1, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.at(5, 2), RGB(10, 20, 30));
    EXPECT_EQ(gdi.bit_blt(canvas.dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(gdi.bit_blt(canvas.dc, 0, 0, 2, 2, canvas.dc, 0, 0, 0x00660046), FALSE);
    gdi.select_object(canvas.dc, old);
    gdi.delete_object(brush);
}

TEST(BitBlt, ConvertsBetweenFormats) {
    Gdi gdi(display(16));
    const std::uint32_t rgb[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    const HBITMAP deep = *gdi.create_bitmap(2, 2, 1, 32, rgb);
    const HDC src = gdi.create_compatible_dc(nullptr);
    const HGDIOBJ old = gdi.select_object(src, deep);
    Canvas dest(gdi, 2, 2, background);
    EXPECT_EQ(gdi.bit_blt(dest.dc, 0, 0, 2, 2, src, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(dest.surface().rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(dest.surface().rgb(1, 0), 0x00FF00u);
    EXPECT_EQ(dest.surface().rgb(0, 1), 0x0000FFu);
    EXPECT_EQ(dest.surface().rgb(1, 1), 0x848284u);
    gdi.select_object(src, old);
    gdi.delete_dc(src);
    gdi.delete_object(deep);
}

// StretchBlt.

class StretchBltTest : public testing::TestWithParam<int> {};

TEST_P(StretchBltTest, DoublesEveryPixel) {
    Gdi gdi(display(GetParam()));
    Canvas src(gdi, 2, 2, 0);
    paint_source(src);
    Canvas dest(gdi, 6, 6, background);
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 1, 1, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY), TRUE);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            const COLORREF want = inside ? src.at((x - 1) / 2, (y - 1) / 2) : dest.at(0, 0);
            ASSERT_EQ(dest.at(x, y), want) << x << "," << y;
        }
}

TEST_P(StretchBltTest, HalvesBlocksOfTwo) {
    Gdi gdi(display(GetParam()));
    Canvas src(gdi, 4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.surface().set_pixel(
                x, y, platform::gdi::to_device(src.surface().format(), source_color(x / 2, y / 2)));
    Canvas dest(gdi, 2, 2, background);
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 0, 2, 2, src.dc, 0, 0, 4, 4, SRCCOPY), TRUE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(dest.at(x, y), src.at(2 * x, 2 * y));
}

TEST_P(StretchBltTest, OppositeSignsMirror) {
    Gdi gdi(display(GetParam()));
    Canvas src(gdi, 4, 3, 0);
    paint_source(src);
    Canvas mirrored_dest(gdi, 4, 3, background);
    Canvas mirrored_src(gdi, 4, 3, background);
    Canvas both(gdi, 4, 3, background);
    Canvas flipped(gdi, 4, 3, background);
    EXPECT_EQ(gdi.stretch_blt(mirrored_dest.dc, 3, 0, -4, 3, src.dc, 0, 0, 4, 3, SRCCOPY), TRUE);
    EXPECT_EQ(gdi.stretch_blt(mirrored_src.dc, 0, 0, 4, 3, src.dc, 3, 0, -4, 3, SRCCOPY), TRUE);
    EXPECT_EQ(gdi.stretch_blt(both.dc, 3, 0, -4, 3, src.dc, 3, 0, -4, 3, SRCCOPY), TRUE);
    EXPECT_EQ(gdi.stretch_blt(flipped.dc, 0, 2, 4, -3, src.dc, 0, 0, 4, 3, SRCCOPY), TRUE);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(mirrored_dest.at(x, y), src.at(3 - x, y));
            EXPECT_EQ(mirrored_src.at(x, y), src.at(3 - x, y));
            EXPECT_EQ(both.at(x, y), src.at(x, y));
            EXPECT_EQ(flipped.at(x, y), src.at(x, 2 - y));
        }
}

TEST_P(StretchBltTest, LeavesPixelsWhoseSourceIsOffTheSurface) {
    Gdi gdi(display(GetParam()));
    Canvas src(gdi, 2, 2, 0);
    paint_source(src);
    Canvas dest(gdi, 8, 8, background);
    // Source rectangle (-1,-1)-(3,3) doubled: the outer ring of source pixels doesn't exist.
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 0, 8, 8, src.dc, -1, -1, 4, 4, SRCCOPY), TRUE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int sx = x / 2 - 1;
            const int sy = y / 2 - 1;
            const bool on_source = sx >= 0 && sx < 2 && sy >= 0 && sy < 2;
            ASSERT_EQ(dest.at(x, y), on_source ? src.at(sx, sy) : dest.at(0, 0)) << x << "," << y;
        }
}

TEST_P(StretchBltTest, RefusesAnEmptySourceAndHugeExtents) {
    Gdi gdi(display(GetParam()));
    Canvas src(gdi, 2, 2, 0);
    Canvas dest(gdi, 4, 4, background);
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 0, 4, 4, src.dc, 0, 0, 0, 2, SRCCOPY), FALSE);
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 0, INT_MAX, 4, src.dc, 0, 0, 1, 2, SRCCOPY), FALSE);
    EXPECT_EQ(gdi.stretch_blt(dest.dc, 0, 0, 0, 4, src.dc, 0, 0, 2, 2, SRCCOPY), TRUE);
    EXPECT_EQ(gdi_testing::ink(dest.surface(), background).count, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, StretchBltTest, testing::Values(16, 32));

// Solid fills.

TEST(FillSolidRect, ExtTextOutOpaqueFillsTheRectangleWithTheBackgroundColour) {
    Gdi gdi(display(16));
    Canvas canvas(gdi, 20, 10, RGB(255, 255, 255));
    gdi.dc(canvas.dc)->set_bk_color(RGB(255, 0, 0));
    gdi.dc(canvas.dc)->set_bk_mode(TRANSPARENT);  // ETO_OPAQUE fills whatever the mode
    const Rect rect{3, 2, 11, 7};
    EXPECT_EQ(gdi.ext_text_out(canvas.dc, 0, 0, ETO_OPAQUE, rect, u"", nullptr), TRUE);
    const gdi_testing::Ink filled = gdi_testing::ink(canvas.surface(), RGB(255, 255, 255));
    EXPECT_EQ(filled.count, 8 * 5);
    EXPECT_EQ(filled.bounds, rect);
    EXPECT_EQ(canvas.at(3, 2), RGB(255, 0, 0));
}

TEST(FillSolidRect, IsClippedToTheWindowsVisiblePart) {
    Gdi gdi(display());
    Region visible(Rect{10, 10, 30, 30});
    visible.subtract({15, 15, 20, 20});
    const HDC window = gdi.create_window_dc({10, 10}, visible);
    gdi.dc(window)->set_bk_color(RGB(0, 0, 255));
    EXPECT_EQ(gdi.ext_text_out(window, 0, 0, ETO_OPAQUE, Rect{-100, -100, 100, 100}, u"", nullptr),
              TRUE);
    const gdi_testing::Ink filled = gdi_testing::ink(gdi.screen(), RGB(0, 0, 0));
    EXPECT_EQ(filled.count, 400 - 25);
    EXPECT_EQ(filled.bounds, (Rect{10, 10, 30, 30}));
    EXPECT_EQ(gdi.screen().rgb(17, 17), 0u);
    gdi.delete_dc(window);
}

TEST(FillSolidRect, FillRectWithAHollowBrushDrawsNothing) {
    Gdi gdi(display());
    Canvas canvas(gdi, 4, 4, background);
    EXPECT_EQ(gdi.fill_rect(canvas.dc, {0, 0, 4, 4},
                            static_cast<HBRUSH>(gdi.get_stock_object(HOLLOW_BRUSH))),
              1);
    EXPECT_EQ(gdi_testing::ink(canvas.surface(), background).count, 0);
    EXPECT_EQ(gdi.fill_rect(canvas.dc, {0, 0, 4, 4}, nullptr), 0);
}

TEST(GetPixel, ReadsInsideTheClipOnly) {
    Gdi gdi(display());
    Canvas canvas(gdi, 3, 3, RGB(7, 8, 9));
    EXPECT_EQ(gdi.get_pixel(canvas.dc, 1, 1), RGB(7, 8, 9));
    EXPECT_EQ(gdi.get_pixel(canvas.dc, 3, 1), CLR_INVALID);
    EXPECT_EQ(gdi.get_pixel(canvas.dc, -1, 0), CLR_INVALID);
}

// A new bitmap is black, so a black fill of it is already done; once anything has drawn on it,
// the fill must happen. Each case draws white on a new bitmap in one way, then fills it black
// with ExtTextOut's opaque rectangle, as a canvas is cleared.
struct WhiteDrawing {
    const char* name;
    void (*draw)(Gdi& gdi, HDC dc);
};

class BlackFillAfterDrawing : public testing::TestWithParam<std::tuple<WhiteDrawing, int>> {};

TEST_P(BlackFillAfterDrawing, LeavesTheBitmapBlack) {
    const auto& [drawing, bits] = GetParam();
    Gdi gdi(display(bits));
    const HDC dc = gdi.create_compatible_dc(nullptr);
    const HBITMAP bitmap = gdi.create_compatible_bitmap(dc, 8, 6);
    const HGDIOBJ previous = gdi.select_object(dc, bitmap);
    drawing.draw(gdi, dc);
    ASSERT_EQ(gdi.get_pixel(dc, 1, 1), RGB(255, 255, 255));

    gdi.dc(dc)->set_bk_color(RGB(0, 0, 0));
    ASSERT_EQ(gdi.ext_text_out(dc, 0, 0, ETO_OPAQUE, Rect{0, 0, 8, 6}, u"", nullptr), TRUE);
    EXPECT_EQ(gdi_testing::ink(*gdi.bitmap_surface(bitmap), RGB(0, 0, 0)).count, 0);
    gdi.select_object(dc, previous);
    gdi.delete_object(bitmap);
    gdi.delete_dc(dc);
}

const WhiteDrawing white_drawings[] = {
    {"PatBlt", [](Gdi& gdi, HDC dc) { gdi.pat_blt(dc, 0, 0, 8, 6, WHITENESS); }},
    {"FillRect",
     [](Gdi& gdi, HDC dc) {
         gdi.fill_rect(dc, {0, 0, 8, 6}, static_cast<HBRUSH>(gdi.get_stock_object(WHITE_BRUSH)));
     }},
    {"BitBlt",
     [](Gdi& gdi, HDC dc) {
         Canvas white(gdi, 8, 6, RGB(255, 255, 255));
         gdi.bit_blt(dc, 0, 0, 8, 6, white.dc, 0, 0, SRCCOPY);
     }},
    {"StretchBlt",
     [](Gdi& gdi, HDC dc) {
         Canvas white(gdi, 2, 2, RGB(255, 255, 255));
         gdi.stretch_blt(dc, 0, 0, 8, 6, white.dc, 0, 0, 2, 2, SRCCOPY);
     }},
    {"SetPixels",
     [](Gdi& gdi, HDC dc) {
         platform::gdi::Surface& surface = *gdi.bitmap_surface(gdi.dc(dc)->bitmap());
         for (int y = 0; y < 6; ++y)
             for (int x = 0; x < 8; ++x)
                 surface.set_pixel(x, y, platform::gdi::to_device(surface.format(), 0xFFFFFF));
     }},
    {"Bytes",
     [](Gdi& gdi, HDC dc) {
         platform::gdi::Surface& surface = *gdi.bitmap_surface(gdi.dc(dc)->bitmap());
         std::fill_n(surface.bytes(), surface.size_bytes(), 0xFF);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, BlackFillAfterDrawing,
                         testing::Combine(testing::ValuesIn(white_drawings),
                                          testing::Values(16, 32)),
                         [](const testing::TestParamInfo<std::tuple<WhiteDrawing, int>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
