#include "drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gdi_testing::Canvas;
using gdi_testing::display;
using gdi_testing::extent;
using gdi_testing::Ink;
using gdi_testing::ink;
using gdi_testing::logfont;
using gdi_testing::SelectedFont;
using platform::gdi::Gdi;
using platform::gdi::Rect;

constexpr COLORREF white = RGB(255, 255, 255);

// Draws in a white canvas with black text, transparent background, and says where ink went.
struct DrawTextRun {
    // canvas must stay declared before selected, which needs its DC. Destruction runs in reverse,
    // so selected goes while that DC still exists.
    DrawTextRun(Gdi& gdi, int width, int height, const LOGFONTW& font)
        : canvas(gdi, width, height, white), selected(gdi, canvas.dc, font) {
        gdi.dc(canvas.dc)->set_bk_mode(TRANSPARENT);
        gdi.dc(canvas.dc)->set_text_color(RGB(0, 0, 0));
    }
    // rect is a copy, so a caller can pass a temporary, but a rectangle changed by DT_CALCRECT is
    // lost. Use gdi.draw_text directly when the measured size matters.
    int draw(std::u16string_view text, Rect rect, UINT format) {
        return canvas.gdi.draw_text(canvas.dc, text, rect, format);
    }
    Ink drawn() const { return ink(canvas.surface(), white); }

    Canvas canvas;
    SelectedFont selected;
};

// Antialiasing is off, so glyph pixels are plainly ink or not and two drawings of the same text
// can be compared by count.
const LOGFONTW ver_font = logfont(u"Tahoma", 17, FW_HEAVY, NONANTIALIASED_QUALITY);

struct PlacementCase {
    std::string name;
    UINT format;
    int dx_parts;  // horizontal offset from the left: 0, half (1) or all (2) of the free width
    int dy_parts;  // vertical offset from the top: 0, half or all of the free height
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawTextPlacementTest : public testing::TestWithParam<PlacementCase> {};

// The same text is drawn twice on separate canvases, at the top left for reference and with the
// flags under test. The second must be the first moved by the computed offset.
TEST_P(DrawTextPlacementTest, PlacesTheLineInItsRectangle) {
    Gdi gdi(display());
    const Rect rect{3, 2, 3 + 127, 2 + 36};
    DrawTextRun top_left(gdi, 140, 45, ver_font);
    DrawTextRun placed(gdi, 140, 45, ver_font);
    const SIZE size = extent(gdi, top_left.canvas.dc, u"Ver-1.0");
    top_left.draw(u"Ver-1.0", rect, DT_SINGLELINE);
    const int height = placed.draw(u"Ver-1.0", rect, GetParam().format | DT_SINGLELINE);
    // Multiplying before halving keeps the full shift exact: a free width of 77 gives 38 for one
    // part and 77 for two.
    const int dx = (rect.width() - size.cx) * GetParam().dx_parts / 2;
    // Vertical centring halves the rectangle and the line apart, each rounded down: the 17 px
    // line in the 36 px rectangle goes 18 - 8 = 10 down, not (36 - 17) / 2 = 9.
    const int free_height[] = {0, rect.height() / 2 - static_cast<int>(size.cy) / 2,
                               rect.height() - static_cast<int>(size.cy)};
    const int dy = free_height[GetParam().dy_parts];
    const Ink reference = top_left.drawn();
    const Ink moved = placed.drawn();
    // Without ink in the reference, two blank canvases would pass the comparisons below.
    ASSERT_GT(reference.count, 0);
    // An equal count shows that the moved line lost no pixels to the rectangle's edges.
    EXPECT_EQ(moved.count, reference.count);
    EXPECT_EQ(moved.bounds, platform::gdi::offset(reference.bounds, dx, dy));
    EXPECT_EQ(height, dy + size.cy);  // for DT_VCENTER and DT_BOTTOM, down to the text's bottom
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, DrawTextPlacementTest, testing::Values(
    PlacementCase{"LeftTop", DT_LEFT | DT_TOP, 0, 0},
    PlacementCase{"Center", DT_CENTER, 1, 0},
    PlacementCase{"Right", DT_RIGHT, 2, 0},
    PlacementCase{"VCenter", DT_VCENTER, 0, 1},
    PlacementCase{"Bottom", DT_BOTTOM, 0, 2},
    PlacementCase{"CenterVCenter", DT_CENTER | DT_VCENTER, 1, 1},
    PlacementCase{"RightBottom", DT_RIGHT | DT_BOTTOM, 2, 2}),
    [](const auto& info) { return info.param.name; });
// clang-format on

struct VerticalCase {
    std::string name;
    UINT format;
    int rect_height;
    int line_height;  // the font's cell
    int offset;       // from the rectangle's top to the line's
};

void PrintTo(const VerticalCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawTextVerticalTest : public testing::TestWithParam<VerticalCase> {};

// Windows centres a single line at rect_height / 2 - line_height / 2, each half rounded down,
// and DT_CALCRECT places the line as drawing does: it answers the text's bottom and moves the
// rectangle's bottom there. A bottom at the rectangle's top is answered as 1, never as the 0 of
// a failure. The opaque background shows the line's cell row for row.
TEST_P(DrawTextVerticalTest, PlacesTheCellAndMeasuresDownToItsBottom) {
    const VerticalCase& c = GetParam();
    Gdi gdi(display());
    Canvas canvas(gdi, 80, 60, white);
    SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", c.line_height));
    gdi.dc(canvas.dc)->set_bk_color(RGB(0, 0, 0));
    const Rect rect{2, 20, 78, 20 + c.rect_height};
    const int text_bottom = c.offset + c.line_height;
    const int answer = text_bottom == 0 ? 1 : text_bottom;

    Rect measured = rect;
    EXPECT_EQ(gdi.draw_text(canvas.dc, u"Ver-1.0", measured, c.format | DT_CALCRECT), answer);
    EXPECT_EQ(measured.top, rect.top);
    EXPECT_EQ(measured.bottom, rect.top + text_bottom);
    EXPECT_EQ(ink(canvas.surface(), white).count, 0);

    Rect drawn = rect;
    EXPECT_EQ(gdi.draw_text(canvas.dc, u"Ver-1.0", drawn, c.format | DT_NOCLIP), answer);
    const Ink cell = ink(canvas.surface(), white);
    EXPECT_EQ(cell.bounds.top, rect.top + c.offset);
    EXPECT_EQ(cell.bounds.bottom, rect.top + text_bottom);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Halves, DrawTextVerticalTest, testing::Values(
    // The setup dialog's version label: 18 - 8, where the exact middle would round to 9.
    VerticalCase{"OddLineInAnEvenRectangle", DT_SINGLELINE | DT_VCENTER, 36, 17, 10},
    VerticalCase{"OddLineInAnOddRectangle", DT_SINGLELINE | DT_VCENTER, 37, 17, 10},
    VerticalCase{"EvenLineInAnEvenRectangle", DT_SINGLELINE | DT_VCENTER, 36, 12, 12},
    VerticalCase{"EvenLineInAnOddRectangle", DT_SINGLELINE | DT_VCENTER, 35, 12, 11},
    VerticalCase{"LineTallerThanTheRectangle", DT_SINGLELINE | DT_VCENTER, 12, 17, -2},
    VerticalCase{"BottomLine", DT_SINGLELINE | DT_BOTTOM, 36, 17, 19},
    VerticalCase{"CentringNeedsASingleLine", DT_VCENTER, 36, 17, 0},
    // The line's bottom at the rectangle's top, and above it.
    VerticalCase{"BottomLineInARectangleOfNoHeight", DT_SINGLELINE | DT_BOTTOM, 0, 17, -17},
    VerticalCase{"CentredLineEndingAtTheTop", DT_SINGLELINE | DT_VCENTER, -18, 17, -17},
    VerticalCase{"BottomLineEndingAboveTheTop", DT_SINGLELINE | DT_BOTTOM, -3, 17, -20}),
    [](const auto& info) { return info.param.name; });
// clang-format on

// DrawText as a program calls it, with no characters to draw: a count of 0 of a text that goes on
// leaves the rectangle as it was; the empty string to its terminator measures no width, and a
// line's height only with DT_SINGLELINE, wherever the line would be placed; a count of 0 of the
// empty string is an empty line. Each answers a line's height and draws nothing.
constexpr int line = 17;  // the cell of Tahoma at 17 pixels

struct NothingCase {
    std::string name;
    const char16_t* text;
    int count;
    UINT format;
    Rect measured;  // from {5, 5, 100, 60}
};

void PrintTo(const NothingCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawTextNothingTest : public testing::TestWithParam<NothingCase> {};

TEST_P(DrawTextNothingTest, AnswersALineAndDrawsNothing) {
    const NothingCase& c = GetParam();
    Gdi gdi(display());
    Canvas canvas(gdi, 110, 70, white);
    SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", line));
    gdi.dc(canvas.dc)->set_bk_color(RGB(0, 0, 0));
    const Rect rect{5, 5, 100, 60};

    Rect measured = rect;
    EXPECT_EQ(gdi.draw_text(canvas.dc, c.text, c.count, measured, c.format | DT_CALCRECT), line);
    EXPECT_EQ(measured, c.measured);
    Rect drawn = rect;
    EXPECT_EQ(gdi.draw_text(canvas.dc, c.text, c.count, drawn, c.format), line);
    EXPECT_EQ(drawn, rect);
    EXPECT_EQ(ink(canvas.surface(), white).count, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, DrawTextNothingTest, testing::Values(
    NothingCase{"CountZero", u"File Select", 0, 0, {5, 5, 100, 60}},
    NothingCase{"CountZeroSingleLine", u"File Select", 0, DT_SINGLELINE, {5, 5, 100, 60}},
    NothingCase{"CountZeroBottom", u"File Select", 0, DT_SINGLELINE | DT_BOTTOM, {5, 5, 100, 60}},
    NothingCase{"EmptyString", u"", -1, 0, {5, 5, 5, 5}},
    NothingCase{"EmptyStringWordBreak", u"", -1, DT_WORDBREAK, {5, 5, 5, 5}},
    NothingCase{"EmptyStringCentred", u"", -1, DT_VCENTER | DT_CENTER, {5, 5, 5, 5}},
    NothingCase{"EmptyStringSingleLine", u"", -1, DT_SINGLELINE, {5, 5, 5, 5 + line}},
    NothingCase{"EmptyStringSingleLineBottom", u"", -1, DT_SINGLELINE | DT_BOTTOM, {5, 5, 5, 5 + line}},
    NothingCase{"EmptyStringSingleLineVCenter", u"", -1, DT_SINGLELINE | DT_VCENTER, {5, 5, 5, 5 + line}},
    NothingCase{"CountZeroOfTheEmptyString", u"", 0, 0, {5, 5, 5, 5 + line}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(DrawTextLayout, NoPixelOutsideTheRectangle) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 80, 40, logfont(u"Tahoma", 20));
    // At 30 by 13 the rectangle is shorter than the 20-pixel font and narrower than the text, so
    // the centred line overhangs it on all four sides.
    const Rect rect{10, 5, 40, 18};
    run.draw(u"WWWWWWWW", rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const Ink drawn = run.drawn();
    EXPECT_GT(drawn.count, 0);
    // The intersection equals the ink's bounds only when the ink lies wholly inside the rectangle.
    EXPECT_EQ(platform::gdi::intersect(drawn.bounds, rect), drawn.bounds);
}

TEST(DrawTextLayout, NoClipDrawsPastTheRectangle) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 120, 40, logfont(u"Tahoma", 20));
    const Rect rect{10, 5, 20, 30};
    run.draw(u"WWWWWWWW", rect, DT_SINGLELINE | DT_NOCLIP);
    // The rectangle ends at 20, so ink beyond 40 shows the text running on, not a stray edge
    // pixel.
    EXPECT_GT(run.drawn().bounds.right, 40);
}

TEST(DrawTextLayout, ARectangleLeftOfTheDcIsCutThere) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(u"Tahoma", 17);
    DrawTextRun wide(gdi, 80, 20, font);
    DrawTextRun narrow(gdi, 40, 20, font);
    wide.draw(u"WWWW", {0, 0, 55, 20}, DT_SINGLELINE | DT_CENTER);
    // Both rectangles are 55 wide, so the centred text sits at the same place within each. This
    // one starts 15 further left, hence column x here matches x + 15 on the wide canvas.
    narrow.draw(u"WWWW", {-15, 0, 40, 20}, DT_SINGLELINE | DT_CENTER);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(narrow.canvas.surface().rgb(x, y), wide.canvas.surface().rgb(x + 15, y));
    EXPECT_GT(narrow.drawn().count, 0);
}

TEST(DrawTextLayout, CalcRectMeasuresWithoutDrawing) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 100, 40, ver_font);
    const SIZE size = extent(gdi, run.canvas.dc, u"Ver-1.0");
    // A rectangle of one pixel shows that the measured size comes from the text: right and bottom
    // are replaced while left and top stay.
    Rect rect{5, 7, 6, 8};
    EXPECT_EQ(gdi.draw_text(run.canvas.dc, u"Ver-1.0", rect, DT_SINGLELINE | DT_CALCRECT), size.cy);
    EXPECT_EQ(rect, (Rect{5, 7, 5 + size.cx, 7 + size.cy}));
    EXPECT_EQ(run.drawn().count, 0);
}

TEST(DrawTextLayout, LinesBreakAtNewlines) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 100, 80, ver_font);
    const SIZE cell = extent(gdi, run.canvas.dc, u"Ver");
    Rect rect{0, 0, 100, 0};
    // The carriage return and newline count as one break. Taken as two, they would give four
    // lines.
    EXPECT_EQ(gdi.draw_text(run.canvas.dc, u"Ver\r\n1.0\nx", rect, DT_CALCRECT), 3 * cell.cy);
    // The width is that of the widest line, which is the first.
    EXPECT_EQ(rect.right, cell.cx);
    EXPECT_EQ(run.draw(u"Ver\r\n1.0\nx", {0, 0, 100, 80}, DT_LEFT), 3 * cell.cy);
    // Ink below the second line proves that the third was drawn and not just counted in the
    // height.
    EXPECT_GT(run.drawn().bounds.bottom, 2 * cell.cy);
    // A single line ignores the breaks.
    EXPECT_EQ(run.draw(u"Ver\r\n1.0", {0, 0, 100, 80}, DT_SINGLELINE | DT_CALCRECT), cell.cy);
}

TEST(DrawTextLayout, WordBreakWrapsAtSpaces) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 100, 80, logfont(u"Tahoma", 12));
    const SIZE two_words = extent(gdi, run.canvas.dc, u"aaa aaa");
    const SIZE one_word = extent(gdi, run.canvas.dc, u"aaa");
    // Room for one word a line, not two.
    Rect rect{0, 0, (one_word.cx + two_words.cx) / 2, 0};
    ASSERT_LT(rect.width(), two_words.cx);
    EXPECT_EQ(gdi.draw_text(run.canvas.dc, u"aaa aaa aaa", rect, DT_WORDBREAK | DT_CALCRECT),
              3 * one_word.cy);
    // The space at which a line breaks adds nothing to its width.
    EXPECT_EQ(rect.right, one_word.cx);
    // A line wide enough keeps two words together.
    Rect wider{0, 0, two_words.cx, 0};
    EXPECT_EQ(gdi.draw_text(run.canvas.dc, u"aaa aaa aaa", wider, DT_WORDBREAK | DT_CALCRECT),
              2 * one_word.cy);
    // A word longer than the line stands alone.
    Rect narrow{0, 0, 1, 0};
    EXPECT_EQ(gdi.draw_text(run.canvas.dc, u"aaa aaa", narrow, DT_WORDBREAK | DT_CALCRECT),
              2 * one_word.cy);
}

TEST(DrawTextLayout, PrefixesUnderlineAndTakeNoRoom) {
    Gdi gdi(display());
    DrawTextRun plain(gdi, 80, 30, ver_font);
    DrawTextRun prefixed(gdi, 80, 30, ver_font);
    Rect measured{0, 0, 0, 0};
    // Measured from an empty rectangle, so the width can only come from the text without its
    // ampersand.
    gdi.draw_text(prefixed.canvas.dc, u"&File", measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.width(), extent(gdi, plain.canvas.dc, u"File").cx);
    plain.draw(u"File", {0, 0, 80, 30}, DT_SINGLELINE);
    prefixed.draw(u"&File", {0, 0, 80, 30}, DT_SINGLELINE);
    // The letters are the same on both canvases, so the extra ink is the underline.
    EXPECT_GT(prefixed.drawn().count, plain.drawn().count);
    // Without prefix processing the ampersand is text.
    Rect literal{0, 0, 0, 0};
    gdi.draw_text(plain.canvas.dc, u"&File", literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_GT(literal.width(), measured.width());
    Rect doubled{0, 0, 0, 0};
    gdi.draw_text(plain.canvas.dc, u"a&&b", doubled, DT_SINGLELINE | DT_CALCRECT);
    // A doubled ampersand yields one visible ampersand and no underline mark, so it measures like
    // the plain text.
    EXPECT_EQ(doubled.width(), extent(gdi, plain.canvas.dc, u"a&b").cx);
}

TEST(DrawTextLayout, TabsExpandToStops) {
    Gdi gdi(display());
    DrawTextRun run(gdi, 10, 10, logfont(u"굴림체", 12));
    // The font has fixed-width letters, so the width of one x serves as the unit for the tab stop
    // and for the letters.
    const LONG x = extent(gdi, run.canvas.dc, u"x").cx;
    Rect rect{0, 0, 0, 0};
    gdi.draw_text(run.canvas.dc, u"a\tb", rect, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(rect.width(), 8 * x + x);  // "a" to the first stop, then "b"
}

TEST(DrawTextLayout, OpaqueModeFillsTheLinesCells) {
    Gdi gdi(display());
    Canvas canvas(gdi, 100, 40, white);
    SelectedFont selected(gdi, canvas.dc, logfont(u"굴림체", 12));
    gdi.dc(canvas.dc)->set_bk_color(RGB(0, 0, 0));
    Rect rect{0, 0, 100, 40};
    gdi.draw_text(canvas.dc, u"----", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const Ink cells = ink(canvas.surface(), white);
    // Four hyphens of 6 by 12 pixels make a block of 24 by 12, from (38, 14) to (62, 26). The
    // hyphens' own ink would be far smaller, so these bounds show that the whole cells were
    // filled.
    EXPECT_EQ(cells.bounds,
              (Rect{(100 - 24) / 2, (40 - 12) / 2, (100 - 24) / 2 + 24, (40 - 12) / 2 + 12}));
}

}  // namespace
