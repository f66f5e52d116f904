// Region objects: how they combine, what they report, and how a clip region limits drawing.
#include "drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using gdi_testing::Canvas;
using gdi_testing::display;
using platform::gdi::Gdi;
using platform::gdi::Point;
using platform::gdi::Rect;

bool in_mode(int mode, bool first, bool second) {
    switch (mode) {
        case RGN_AND:
            return first && second;
        case RGN_OR:
            return first || second;
        case RGN_XOR:
            return first != second;
        case RGN_DIFF:
            return first && !second;
        default:
            return first;
    }
}

struct CombineCase {
    std::string name;
    Rect first;
    Rect second;
    int mode;
    int complexity;
    Rect box;
};

class CombineTest : public testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, GivesTheShapeItsComplexityAndBox) {
    const CombineCase& c = GetParam();
    Gdi gdi(display());
    const HRGN first =
        gdi.create_rect_rgn(c.first.left, c.first.top, c.first.right, c.first.bottom);
    const HRGN second =
        gdi.create_rect_rgn(c.second.left, c.second.top, c.second.right, c.second.bottom);
    const HRGN dest = gdi.create_rect_rgn(40, 40, 50, 50);

    EXPECT_EQ(gdi.combine_rgn(dest, first, second, c.mode), c.complexity);
    Rect box{1, 1, 1, 1};
    EXPECT_EQ(gdi.get_rgn_box(dest, box), c.complexity);
    EXPECT_EQ(box, c.box);
    for (int y = -2; y < 18; ++y)
        for (int x = -2; x < 18; ++x)
            EXPECT_EQ(gdi.pt_in_region(dest, x, y) != FALSE,
                      in_mode(c.mode, c.first.contains({x, y}), c.second.contains({x, y})))
                << x << "," << y;

    // The first source as the destination gives the same shape.
    EXPECT_EQ(gdi.combine_rgn(first, first, second, c.mode), c.complexity);
    EXPECT_EQ(gdi.equal_rgn(first, dest), TRUE);
    for (const HRGN region : {first, second, dest}) EXPECT_EQ(gdi.delete_object(region), TRUE);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    testing::Values(
        CombineCase{"AndOverlapping",
                    {0, 0, 10, 10},
                    {5, 5, 15, 15},
                    RGN_AND,
                    SIMPLEREGION,
                    {5, 5, 10, 10}},
        CombineCase{"AndDisjoint", {0, 0, 4, 4}, {6, 6, 9, 9}, RGN_AND, NULLREGION, {}},
        CombineCase{
            "OrOverlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        CombineCase{
            "OrSideBySide", {0, 0, 5, 10}, {5, 0, 12, 10}, RGN_OR, SIMPLEREGION, {0, 0, 12, 10}},
        CombineCase{
            "OrContained", {0, 0, 10, 10}, {2, 2, 4, 4}, RGN_OR, SIMPLEREGION, {0, 0, 10, 10}},
        CombineCase{"XorOverlapping",
                    {0, 0, 10, 10},
                    {5, 5, 15, 15},
                    RGN_XOR,
                    COMPLEXREGION,
                    {0, 0, 15, 15}},
        CombineCase{"XorSame", {3, 3, 9, 9}, {3, 3, 9, 9}, RGN_XOR, NULLREGION, {}},
        CombineCase{
            "DiffHole", {0, 0, 10, 10}, {2, 2, 4, 4}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        CombineCase{
            "DiffStrip", {0, 0, 10, 10}, {5, -5, 15, 15}, RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}},
        CombineCase{"DiffEverything", {2, 2, 4, 4}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {}},
        CombineCase{"Copy", {1, 2, 7, 9}, {5, 5, 15, 15}, RGN_COPY, SIMPLEREGION, {1, 2, 7, 9}}),
    [](const testing::TestParamInfo<CombineCase>& info) { return info.param.name; });

TEST(RegionObjects, CombineFailsWithoutRegionsAndLeavesTheDestination) {
    Gdi gdi(display());
    const HRGN dest = gdi.create_rect_rgn(0, 0, 4, 4);
    const HRGN source = gdi.create_rect_rgn(2, 2, 8, 8);
    const HRGN gone = gdi.create_rect_rgn(0, 0, 1, 1);
    gdi.delete_object(gone);
    const auto brush = reinterpret_cast<HRGN>(gdi.create_solid_brush(RGB(1, 2, 3)));

    EXPECT_EQ(gdi.combine_rgn(dest, source, gone, RGN_OR), ERROR);
    EXPECT_EQ(gdi.combine_rgn(dest, gone, source, RGN_OR), ERROR);
    EXPECT_EQ(gdi.combine_rgn(gone, dest, source, RGN_OR), ERROR);
    EXPECT_EQ(gdi.combine_rgn(dest, source, brush, RGN_AND), ERROR);
    EXPECT_EQ(gdi.combine_rgn(dest, source, source, 0), ERROR);
    EXPECT_EQ(gdi.combine_rgn(dest, source, source, 6), ERROR);
    Rect box;
    EXPECT_EQ(gdi.get_rgn_box(dest, box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 4, 4}));

    // A copy needs no second source.
    EXPECT_EQ(gdi.combine_rgn(dest, source, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(gdi.equal_rgn(dest, source), TRUE);

    EXPECT_EQ(gdi.get_rgn_box(gone, box), ERROR);
    EXPECT_EQ(gdi.equal_rgn(dest, gone), ERROR);
    EXPECT_EQ(gdi.pt_in_region(gone, 0, 0), FALSE);
    EXPECT_EQ(gdi.rect_in_region(brush, {0, 0, 9, 9}), FALSE);
    EXPECT_EQ(gdi.offset_rgn(brush, 1, 1), ERROR);
    gdi.delete_object(brush);
    gdi.delete_object(source);
    gdi.delete_object(dest);
}

TEST(RegionObjects, RegionsAreObjectsThatDeleteObjectFrees) {
    Gdi gdi(display());
    const HRGN region = gdi.create_rect_rgn(0, 0, 3, 3);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(gdi.get_object_type(region), static_cast<DWORD>(OBJ_REGION));
    EXPECT_EQ(gdi.get_object(region, 0, nullptr), 0);
    EXPECT_EQ(gdi.delete_object(region), TRUE);
    EXPECT_EQ(gdi.get_object_type(region), 0u);
    EXPECT_EQ(gdi.delete_object(region), FALSE);
    EXPECT_EQ(gdi.offset_rgn(region, 1, 1), ERROR);
}

TEST(RegionObjects, CoordinatesStayWithinSixteenBits) {
    Gdi gdi(display());
    const HRGN wide = gdi.create_rect_rgn(-100000, 5, 100000, 9);
    Rect box;
    EXPECT_EQ(gdi.get_rgn_box(wide, box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{-32768, 5, 32767, 9}));
    EXPECT_EQ(gdi.offset_rgn(wide, 1, 0), ERROR);  // past the range: left as it was
    EXPECT_EQ(gdi.get_rgn_box(wide, box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{-32768, 5, 32767, 9}));

    const HRGN small = gdi.create_rect_rgn(10, 10, 20, 30);
    EXPECT_EQ(gdi.offset_rgn(small, -5, 32737), SIMPLEREGION);
    EXPECT_EQ(gdi.get_rgn_box(small, box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{5, 32747, 15, 32767}));
    EXPECT_EQ(gdi.offset_rgn(small, 0, 1), ERROR);
    EXPECT_EQ(gdi.pt_in_region(small, 5, 32766), TRUE);

    // Rectangles with no area give empty regions, which move freely.
    const HRGN inverted = gdi.create_rect_rgn(10, 10, 0, 0);
    EXPECT_EQ(gdi.get_rgn_box(inverted, box), NULLREGION);
    EXPECT_EQ(box, Rect{});
    EXPECT_EQ(gdi.offset_rgn(inverted, 1 << 30, 0), NULLREGION);
    for (const HRGN region : {wide, small, inverted}) gdi.delete_object(region);
}

TEST(RegionObjects, PointsAndRectanglesInARegion) {
    Gdi gdi(display());
    const HRGN frame = gdi.create_rect_rgn(0, 0, 9, 9);
    const HRGN hole = gdi.create_rect_rgn(3, 3, 6, 6);
    ASSERT_EQ(gdi.combine_rgn(frame, frame, hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(gdi.pt_in_region(frame, 0, 0), TRUE);
    EXPECT_EQ(gdi.pt_in_region(frame, 4, 4), FALSE);
    EXPECT_EQ(gdi.pt_in_region(frame, 9, 4), FALSE);
    EXPECT_EQ(gdi.rect_in_region(frame, {3, 3, 6, 6}), FALSE);
    EXPECT_EQ(gdi.rect_in_region(frame, {5, 5, 7, 7}), TRUE);
    EXPECT_EQ(gdi.rect_in_region(frame, {9, 0, 20, 9}), FALSE);

    ASSERT_EQ(gdi.offset_rgn(frame, 10, -1), COMPLEXREGION);
    EXPECT_EQ(gdi.pt_in_region(frame, 10, -1), TRUE);
    EXPECT_EQ(gdi.pt_in_region(frame, 14, 3), FALSE);
    EXPECT_EQ(gdi.pt_in_region(frame, 0, 0), FALSE);
    gdi.delete_object(hole);
    gdi.delete_object(frame);
}

TEST(RegionObjects, EqualRegionsHaveTheSameShape) {
    Gdi gdi(display());
    const HRGN left = gdi.create_rect_rgn(0, 0, 4, 8);
    const HRGN right = gdi.create_rect_rgn(4, 0, 8, 8);
    const HRGN halves = gdi.create_rect_rgn(0, 0, 0, 0);
    ASSERT_EQ(gdi.combine_rgn(halves, left, right, RGN_OR), SIMPLEREGION);
    const HRGN whole = gdi.create_rect_rgn(0, 0, 8, 8);
    const HRGN shorter = gdi.create_rect_rgn(0, 0, 8, 7);
    EXPECT_EQ(gdi.equal_rgn(halves, whole), TRUE);
    EXPECT_EQ(gdi.equal_rgn(whole, shorter), FALSE);
    EXPECT_EQ(gdi.equal_rgn(left, right), FALSE);  // same size, elsewhere
    for (const HRGN region : {left, right, halves, whole, shorter}) gdi.delete_object(region);
}

// The pieces of the clip used below: an L and a separate block.
bool in_clip(Point p) {
    return Rect{2, 2, 10, 12}.contains(p) || Rect{10, 8, 20, 12}.contains(p) ||
           Rect{14, 1, 18, 4}.contains(p);
}

HRGN clip_shape(Gdi& gdi) {
    const HRGN shape = gdi.create_rect_rgn(2, 2, 10, 12);
    for (const Rect& part : {Rect{10, 8, 20, 12}, Rect{14, 1, 18, 4}}) {
        const HRGN piece = gdi.create_rect_rgn(part.left, part.top, part.right, part.bottom);
        gdi.combine_rgn(shape, shape, piece, RGN_OR);
        gdi.delete_object(piece);
    }
    return shape;
}

constexpr int canvas_width = 24;
constexpr int canvas_height = 16;
constexpr COLORREF white = RGB(255, 255, 255);

struct DrawCase {
    std::string name;
    // Draws over the whole canvas in one colour.
    std::function<void(Gdi&, HDC)> draw;
    COLORREF color;
    int bits_per_pixel = 32;
};

class ClipTest : public testing::TestWithParam<DrawCase> {};

TEST_P(ClipTest, DrawingChangesOnlyPixelsInTheClipRegion) {
    Gdi gdi(display(GetParam().bits_per_pixel));
    Canvas canvas(gdi, canvas_width, canvas_height, white);
    const HRGN shape = clip_shape(gdi);
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, shape), COMPLEXREGION);
    // The DC keeps a copy: changing or deleting the region afterwards does not reach it.
    gdi.offset_rgn(shape, 3, 3);
    gdi.delete_object(shape);

    GetParam().draw(gdi, canvas.dc);
    for (int y = 0; y < canvas_height; ++y)
        for (int x = 0; x < canvas_width; ++x)
            EXPECT_EQ(canvas.at(x, y), in_clip({x, y}) ? GetParam().color : white) << x << "," << y;
    EXPECT_EQ(gdi.get_pixel(canvas.dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(gdi.get_pixel(canvas.dc, 2, 2), GetParam().color);

    // Without a clip region the whole bitmap is drawn on again.
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, nullptr), SIMPLEREGION);
    const HBRUSH black = static_cast<HBRUSH>(gdi.get_stock_object(BLACK_BRUSH));
    gdi.fill_rect(canvas.dc, {0, 0, canvas_width, canvas_height}, black);
    EXPECT_EQ(gdi_testing::ink(canvas.surface(), RGB(0, 0, 0)).count, 0);
}

void fill_everything(Gdi& gdi, HDC dc, COLORREF color) {
    const HBRUSH brush = gdi.create_solid_brush(color);
    gdi.fill_rect(dc, {0, 0, canvas_width, canvas_height}, brush);
    gdi.delete_object(brush);
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, ClipTest,
    testing::Values(
        DrawCase{"FillRect", [](Gdi& gdi, HDC dc) { fill_everything(gdi, dc, RGB(255, 0, 0)); },
                 RGB(255, 0, 0)},
        DrawCase{"FillRect16", [](Gdi& gdi, HDC dc) { fill_everything(gdi, dc, RGB(0, 0, 255)); },
                 RGB(0, 0, 255), 16},
        DrawCase{
            "PatBlt",
            [](Gdi& gdi, HDC dc) { gdi.pat_blt(dc, 0, 0, canvas_width, canvas_height, BLACKNESS); },
            RGB(0, 0, 0)},
        DrawCase{"BitBlt",
                 [](Gdi& gdi, HDC dc) {
                     Canvas source(gdi, canvas_width, canvas_height, RGB(0, 255, 0));
                     gdi.bit_blt(dc, 0, 0, canvas_width, canvas_height, source.dc, 0, 0, SRCCOPY);
                 },
                 RGB(0, 255, 0)},
        DrawCase{"StretchBlt",
                 [](Gdi& gdi, HDC dc) {
                     Canvas source(gdi, 3, 2, RGB(0, 255, 255));
                     gdi.stretch_blt(dc, 0, 0, canvas_width, canvas_height, source.dc, 0, 0, 3, 2,
                                     SRCCOPY);
                 },
                 RGB(0, 255, 255)},
        DrawCase{"OpaqueTextBackground",
                 [](Gdi& gdi, HDC dc) {
                     gdi.dc(dc)->set_bk_color(RGB(255, 0, 255));
                     gdi.ext_text_out(dc, 0, 0, ETO_OPAQUE, Rect{0, 0, canvas_width, canvas_height},
                                      u"", nullptr);
                 },
                 RGB(255, 0, 255)},
        DrawCase{"FillRgn",
                 [](Gdi& gdi, HDC dc) {
                     const HRGN all = gdi.create_rect_rgn(-5, -5, 50, 50);
                     gdi.fill_rgn(dc, all, static_cast<HBRUSH>(gdi.get_stock_object(GRAY_BRUSH)));
                     gdi.delete_object(all);
                 },
                 RGB(128, 128, 128)}),
    [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST(ClipRegions, TheResultIsWhereDrawingMayGo) {
    Gdi gdi(display());
    Canvas canvas(gdi, canvas_width, canvas_height, white);
    // Partly past the bitmap: what is left is one rectangle.
    const HRGN over_edge = gdi.create_rect_rgn(-5, -5, 4, 30);
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, over_edge), SIMPLEREGION);
    // Wholly past it: nothing can be drawn.
    const HRGN outside = gdi.create_rect_rgn(30, 0, 40, 10);
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, outside), NULLREGION);
    fill_everything(gdi, canvas.dc, RGB(255, 0, 0));
    EXPECT_EQ(gdi_testing::ink(canvas.surface(), white).count, 0);

    // A failed selection leaves the clip as it was.
    const HRGN gone = gdi.create_rect_rgn(0, 0, 1, 1);
    gdi.delete_object(gone);
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, gone), ERROR);
    const auto brush = reinterpret_cast<HRGN>(gdi.get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(gdi.select_clip_rgn(canvas.dc, brush), ERROR);
    fill_everything(gdi, canvas.dc, RGB(255, 0, 0));
    EXPECT_EQ(gdi_testing::ink(canvas.surface(), white).count, 0);

    // SelectObject with a region selects it as the clip.
    EXPECT_EQ(gdi.select_object(canvas.dc, over_edge),
              reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SIMPLEREGION)));
    fill_everything(gdi, canvas.dc, RGB(255, 0, 0));
    const gdi_testing::Ink ink = gdi_testing::ink(canvas.surface(), white);
    EXPECT_EQ(ink.bounds, (Rect{0, 0, 4, canvas_height}));
    EXPECT_EQ(ink.count, 4 * canvas_height);

    EXPECT_EQ(gdi.select_clip_rgn(reinterpret_cast<HDC>(0x4242), over_edge), ERROR);
    gdi.delete_object(over_edge);
    gdi.delete_object(outside);
}

TEST(ClipRegions, AWindowDcClipsInItsOwnCoordinatesWithinItsVisiblePart) {
    Gdi gdi(display());
    platform::gdi::Surface& screen = gdi.screen();
    screen.fill(screen.bounds(), platform::gdi::to_device(screen.format(), white));
    // The window's client area starts at (30, 20); another window covers its top right.
    const Rect client{30, 20, 90, 60};
    const Rect covered{60, 10, 100, 40};
    platform::gdi::Region visible(client);
    visible.subtract(covered);
    const HDC dc = gdi.create_window_dc({client.left, client.top}, visible);

    const HRGN clip = gdi.create_rect_rgn(0, 0, 45, 40);  // (30, 20)-(75, 60) on the screen
    EXPECT_EQ(gdi.select_clip_rgn(dc, clip), COMPLEXREGION);
    const HBRUSH red = gdi.create_solid_brush(RGB(255, 0, 0));
    gdi.fill_rect(dc, {-30, -20, 100, 100}, red);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 110; ++x) {
            const Point p{x, y};
            const bool drawn = client.contains(p) && !covered.contains(p) && x < 75;
            EXPECT_EQ(screen.rgb(x, y), drawn ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
        }

    // FillRgn takes the region in the DC's coordinates too, and stays within the clip.
    EXPECT_EQ(gdi.select_clip_rgn(dc, nullptr), COMPLEXREGION);
    const HRGN corner = gdi.create_rect_rgn(0, 0, 5, 5);
    EXPECT_EQ(gdi.fill_rgn(dc, corner, static_cast<HBRUSH>(gdi.get_stock_object(BLACK_BRUSH))),
              TRUE);
    EXPECT_EQ(screen.rgb(30, 20), 0x000000u);
    EXPECT_EQ(screen.rgb(34, 24), 0x000000u);
    EXPECT_EQ(screen.rgb(35, 24), 0xFF0000u);
    EXPECT_EQ(screen.rgb(4, 4), 0xFFFFFFu);
    EXPECT_EQ(gdi.fill_rgn(dc, corner, reinterpret_cast<HBRUSH>(corner)), FALSE);
    EXPECT_EQ(gdi.fill_rgn(dc, reinterpret_cast<HRGN>(red), red), FALSE);

    gdi.delete_object(corner);
    gdi.delete_object(red);
    gdi.delete_object(clip);
    gdi.delete_dc(dc);
}

}  // namespace
