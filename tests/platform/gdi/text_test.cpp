/*
 * Draws short texts through a Gdi into memory canvases and judges them by their pixels: which ones
 * differ from the paper, where they lie and whether two drawings agree. A test first makes the
 * Gdi, then a canvas on it, then selects a font into the canvas's DC; being locals, they are
 * destroyed in the reverse order, so the font leaves the DC before the DC goes. The earlier tests
 * cover placement, clipping, blending, alignment and measuring. RedrawTest and FontAfterAnother
 * compare a Gdi that has drawn before with a fresh one, so that anything kept between drawings
 * shows up when it is reused wrongly.
 */
#include "drawing.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
constexpr COLORREF black = RGB(0, 0, 0);

// A white canvas drawing black text on a transparent background.
struct TextCanvas : Canvas {
    // The base is built first, so dc is already a DC here. Transparent mode leaves the cells
    // unpainted, which makes ink() against white find the strokes alone and not the background
    // around them.
    TextCanvas(Gdi& gdi, int width, int height) : Canvas(gdi, width, height, white) {
        gdi.dc(dc)->set_bk_mode(TRANSPARENT);
        gdi.dc(dc)->set_text_color(black);
    }
};

// Draws on a canvas made for this call and returns its ink, so two calls share nothing but the
// Gdi. Text reaching past width by height is cut and its ink not counted; callers that compare
// counts need a canvas that holds the whole text.
Ink text_ink(Gdi& gdi, const LOGFONTW& font, std::u16string_view text, int x, int y, int width = 60,
             int height = 30) {
    TextCanvas canvas(gdi, width, height);
    SelectedFont selected(gdi, canvas.dc, font);
    EXPECT_EQ(gdi.ext_text_out(canvas.dc, x, y, 0, std::nullopt, text, nullptr), TRUE);
    return ink(canvas.surface(), white);
}

TEST(Text, A12PixelGulimCheDashStaysInItsCell) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(u"굴림체", 12);
    TextCanvas canvas(gdi, 40, 30);
    SelectedFont selected(gdi, canvas.dc, font);
    const SIZE cell = extent(gdi, canvas.dc, u"-");
    EXPECT_EQ(cell.cy, 12);
    EXPECT_EQ(cell.cx, 6);  // the monospaced face's half-width cell
    // The origin is away from the canvas's corner so that ink left of the cell or above it would
    // land on the canvas and fail the checks below, where at (0, 0) it would be cut unseen.
    ASSERT_EQ(gdi.ext_text_out(canvas.dc, 7, 9, 0, std::nullopt, u"-", nullptr), TRUE);
    const Ink dash = ink(canvas.surface(), white);
    ASSERT_GT(dash.count, 0);
    EXPECT_GE(dash.bounds.left, 7);
    EXPECT_LE(dash.bounds.right, 7 + cell.cx);
    EXPECT_GE(dash.bounds.top, 9);
    EXPECT_LE(dash.bounds.bottom, 9 + cell.cy);
    // A dash is a flat stroke around the middle of the cell, not up at the top.
    EXPECT_LE(dash.bounds.height(), 2);
    EXPECT_GT(dash.bounds.top, 9 + 3);
    // Its darkest pixels are dark.
    bool dark = false;
    // Black on white gives greys with equal channels, so looking at the low byte is enough. Below
    // 0x40 a pixel is at least about three quarters covered: a stroke smeared thinly over two rows
    // would not get there.
    for (int y = dash.bounds.top; y < dash.bounds.bottom; ++y)
        for (int x = dash.bounds.left; x < dash.bounds.right; ++x)
            dark = dark || (canvas.surface().rgb(x, y) & 0xFF) < 0x40;
    EXPECT_TRUE(dark);
}

class TextPositionTest : public testing::TestWithParam<int> {};

TEST_P(TextPositionTest, TheLeftEdgeFollowsX) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(u"Tahoma", 17, FW_NORMAL, NONANTIALIASED_QUALITY);
    const int x = GetParam();
    const Ink at_zero = text_ink(gdi, font, u"H", 0, 2);
    // The canvas is 60 wide, so a 17 pixel "H" still fits at the largest offset, 30. An equal
    // count below therefore means the same glyph, merely moved.
    const Ink moved = text_ink(gdi, font, u"H", x, 2);
    ASSERT_GT(at_zero.count, 0);
    EXPECT_EQ(moved.count, at_zero.count);
    EXPECT_EQ(moved.bounds, platform::gdi::offset(at_zero.bounds, x, 0));
    // "H" starts with its stem, a pixel or two right of the pen.
    EXPECT_GE(at_zero.bounds.left, 0);
    EXPECT_LE(at_zero.bounds.left, 2);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TextPositionTest, testing::Values(1, 5, 17, 30));

TEST(Text, TextLeftOfTheDcIsCut) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(u"Tahoma", 17);
    TextCanvas wide(gdi, 80, 20);
    TextCanvas narrow(gdi, 40, 20);
    SelectedFont on_wide(gdi, wide.dc, font);
    SelectedFont on_narrow(gdi, narrow.dc, font);
    gdi.ext_text_out(wide.dc, 2, 0, 0, std::nullopt, u"WWWW", nullptr);
    // Starts at -13, 15 further left than on the wide canvas, so column 0 here must show what
    // column 15 shows there. The last column compared is 39 + 15 = 54, inside the wide canvas's
    // 80.
    gdi.ext_text_out(narrow.dc, 2 - 15, 0, 0, std::nullopt, u"WWWW", nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(narrow.surface().rgb(x, y), wide.surface().rgb(x + 15, y)) << x << "," << y;
    // Two blank canvases would also agree in the loop above.
    EXPECT_GT(ink(narrow.surface(), white).count, 0);
}

TEST(Text, AntialiasedTextHasGreysAndMonoHasNone) {
    Gdi gdi(display());
    // Counts the pixels that are neither paper nor full text colour. The check on the ink inside
    // keeps the answer of 0 for the mono quality from being met by a canvas on which nothing was
    // drawn.
    const auto greys = [&](BYTE quality) {
        TextCanvas canvas(gdi, 80, 30);
        SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", 17, FW_NORMAL, quality));
        gdi.ext_text_out(canvas.dc, 2, 2, 0, std::nullopt, u"Ver-1.0 ag", nullptr);
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) {
                const std::uint32_t rgb = canvas.surface().rgb(x, y);
                if (rgb != 0xFFFFFF && rgb != 0) ++count;
            }
        EXPECT_GT(ink(canvas.surface(), white).count, 20);
        return count;
    };
    EXPECT_GT(greys(ANTIALIASED_QUALITY), 10);
    EXPECT_EQ(greys(NONANTIALIASED_QUALITY), 0);
}

TEST(Text, AntialiasedTextBlendsWithTheTextColourOverWhatIsBelow) {
    Gdi gdi(display());
    Canvas canvas(gdi, 60, 30, RGB(0, 0, 255));
    gdi.dc(canvas.dc)->set_bk_mode(TRANSPARENT);
    gdi.dc(canvas.dc)->set_text_color(RGB(255, 0, 0));
    SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", 17));
    gdi.ext_text_out(canvas.dc, 2, 2, 0, std::nullopt, u"Ver-1.0", nullptr);
    int blended = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t rgb = canvas.surface().rgb(x, y);
            EXPECT_EQ(rgb & 0x00FF00, 0u);  // only red over blue: no green ever
            // surface().rgb() has red in the high byte and blue in the low one, the reverse of a
            // COLORREF; a value from it can't be compared with RGB() directly, as one from
            // canvas.at() can.
            const std::uint32_t red = rgb >> 16;
            const std::uint32_t blue = rgb & 0xFF;
            // A pixel covered by a share a has red 255 * a and blue 255 * (1 - a): at a = 0.4 that
            // is 102 and 153, together 255. Rounding the channels apart may shift the sum by 1.
            EXPECT_NEAR(red + blue, 255u, 1u);
            if (red > 0 && blue > 0) ++blended;
        }
    EXPECT_GT(blended, 0);
}

TEST(Text, OpaqueModeFillsTheCellsWithTheBackgroundColour) {
    Gdi gdi(display());
    // A plain Canvas, not a TextCanvas: the test relies on a new DC starting in the opaque
    // background mode and sets just the colour.
    Canvas canvas(gdi, 40, 30, white);
    gdi.dc(canvas.dc)->set_bk_color(RGB(0, 0, 255));
    SelectedFont selected(gdi, canvas.dc, logfont(u"굴림체", 12));
    gdi.ext_text_out(canvas.dc, 5, 6, 0, std::nullopt, u"--", nullptr);
    const Ink cells = ink(canvas.surface(), white);
    EXPECT_EQ(cells.bounds, (Rect{5, 6, 5 + 12, 6 + 12}));
    // The two cells are 6 wide each, so 12 by 12 pixels without a gap. The dashes count as well,
    // since their colour also differs from white; the corner checked next lies above them and
    // shows the plain background.
    EXPECT_EQ(cells.count, 12 * 12);
    EXPECT_EQ(canvas.at(5, 6), RGB(0, 0, 255));
}

TEST(Text, EtoClippedKeepsTextInsideTheRectangle) {
    Gdi gdi(display());
    TextCanvas canvas(gdi, 80, 30);
    SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", 20));
    const Rect clip{10, 5, 30, 15};
    gdi.ext_text_out(canvas.dc, 0, 0, ETO_CLIPPED, clip, u"WWWWWWWW", nullptr);
    const Ink drawn = ink(canvas.surface(), white);
    EXPECT_GT(drawn.count, 0);
    // An intersection equals the first rectangle just when that lies inside the second, so this
    // says that no ink left the clip. The text starts at (0, 0), above and left of it, and would
    // spill over otherwise.
    EXPECT_EQ(platform::gdi::intersect(drawn.bounds, clip), drawn.bounds);
}

TEST(Text, AdvancesFromTheCallerSpaceTheCharacters) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(u"굴림체", 12, FW_NORMAL, NONANTIALIASED_QUALITY);
    TextCanvas spaced(gdi, 60, 20);
    SelectedFont selected(gdi, spaced.dc, font);
    // An advance is the distance from its character's origin to the next one's. The dashes
    // therefore stand at 0 and 20, and the second 20 moves no ink: the right edge goes 20 further,
    // not 40. Being apart, they have exactly twice the ink of one.
    const int dx[] = {20, 20};
    gdi.ext_text_out(spaced.dc, 0, 0, 0, std::nullopt, u"--", dx);
    const Ink one = text_ink(gdi, font, u"-", 0, 0);
    const Ink two = ink(spaced.surface(), white);
    EXPECT_EQ(two.count, 2 * one.count);
    EXPECT_EQ(two.bounds.left, one.bounds.left);
    EXPECT_EQ(two.bounds.right, one.bounds.right + 20);
}

// The test uses the value as an index into its table of shifts, so the order left, center, right
// has to match that table.
enum class Horizontal { left, center, right };

struct AlignCase {
    UINT align;
    Horizontal horizontal;
    // Whether the point's y is the cell's bottom, not its top.
    bool bottom;
};

class TextAlignTest : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheCellAroundThePoint) {
    Gdi gdi(display());
    Canvas canvas(gdi, 100, 60, white);
    gdi.dc(canvas.dc)->set_bk_color(black);  // opaque cells show where the text went
    SelectedFont selected(gdi, canvas.dc, logfont(u"굴림체", 12));
    // The setter answers the alignment it replaces, which checks the default of a new DC in
    // passing.
    EXPECT_EQ(gdi.dc(canvas.dc)->set_text_align(GetParam().align),
              static_cast<UINT>(TA_TOP | TA_LEFT));
    const SIZE size = extent(gdi, canvas.dc, u"----");
    gdi.ext_text_out(canvas.dc, 50, 30, 0, std::nullopt, u"----", nullptr);
    const Ink cells = ink(canvas.surface(), white);
    // Four cells of 6 make 24: around x = 50 the text starts at 50, at 50 - 12 = 38 when centred
    // or at 50 - 24 = 26 when aligned right. With the bottom at y = 30 the 12 pixel cell starts at
    // 18.
    const int shift[] = {0, static_cast<int>(size.cx / 2), static_cast<int>(size.cx)};
    const int left = 50 - shift[static_cast<int>(GetParam().horizontal)];
    const int top = GetParam().bottom ? 30 - size.cy : 30;
    EXPECT_EQ(cells.bounds, (Rect{left, top, left + size.cx, top + size.cy}));
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         testing::Values(AlignCase{TA_TOP | TA_LEFT, Horizontal::left, false},
                                         AlignCase{TA_CENTER, Horizontal::center, false},
                                         AlignCase{TA_RIGHT, Horizontal::right, false},
                                         AlignCase{TA_BOTTOM | TA_LEFT, Horizontal::left, true},
                                         AlignCase{TA_BOTTOM | TA_RIGHT, Horizontal::right, true}));

TEST(Text, HangulRendersInAKoreanFaceAndThroughTheLatinFacesFallback) {
    Gdi gdi(display());
    for (const std::u16string_view face : {u"굴림체", u"굴림", u"바탕", u"Tahoma"}) {
        const Ink hangul = text_ink(gdi, logfont(face, 17), u"바탕", 2, 2);
        EXPECT_GT(hangul.count, 30) << platform::text::to_utf8(face);
        EXPECT_GE(hangul.bounds.left, 2);
        // The cell ends at 2 + 17 = 19; one more row is allowed for strokes that reach below it.
        EXPECT_LE(hangul.bounds.bottom, 2 + 17 + 1);
    }
}

struct HangulLineCase {
    std::u16string_view face;
    // As in a LOGFONTW: positive asks for the cell's height, negative for the characters' height.
    // The expected cell is therefore measured in the test and not taken from here.
    int height;
};

void PrintTo(const HangulLineCase& c, std::ostream* out) {
    *out << platform::text::to_utf8(c.face) << " " << c.height;
}

class HangulLineTest : public testing::TestWithParam<HangulLineCase> {};

// On Windows a line's cell is the selected font's height whatever glyphs it holds (glyphs from
// a stand-in face do not make it taller) and its top is the origin: in the opaque mode
// ExtTextOut at y = 3 inks exactly the cell's rows, from 3 down to 3 + the cell height.
TEST_P(HangulLineTest, InksOnlyTheSelectedFontsCellFromTheOrigin) {
    Gdi gdi(display());
    const LOGFONTW font = logfont(GetParam().face, GetParam().height);
    TextCanvas canvas(gdi, 80, 40);
    SelectedFont selected(gdi, canvas.dc, font);
    const SIZE latin = extent(gdi, canvas.dc, u"H");
    const SIZE hangul = extent(gdi, canvas.dc, u"바탕한글");
    EXPECT_EQ(hangul.cy, latin.cy);
    // Neither the paper's white nor the text's black, so the filled cell counts as ink against the
    // paper and the glyphs can still be told from the cell.
    constexpr COLORREF grey = RGB(200, 200, 200);
    gdi.dc(canvas.dc)->set_bk_mode(OPAQUE);
    gdi.dc(canvas.dc)->set_bk_color(grey);

    ASSERT_EQ(gdi.ext_text_out(canvas.dc, 2, 3, 0, std::nullopt, u"바탕한글", nullptr), TRUE);

    // Holds the cell and the glyphs together, so a stroke sticking out above or below the cell's
    // rows would move these bounds too.
    const Ink cell = ink(canvas.surface(), white);
    EXPECT_EQ(cell.bounds.top, 3);
    EXPECT_EQ(cell.bounds.bottom, 3 + hangul.cy);
    // Anything but the plain grey is taken for a glyph, blended edges included. Without this count
    // an empty filled cell would pass the checks on the rows.
    int glyph_pixels = 0;
    for (int y = cell.bounds.top; y < cell.bounds.bottom; ++y)
        for (int x = cell.bounds.left; x < cell.bounds.right; ++x)
            glyph_pixels += canvas.at(x, y) != grey ? 1 : 0;
    EXPECT_GT(glyph_pixels, 30);
}

INSTANTIATE_TEST_SUITE_P(Faces, HangulLineTest,
                         testing::Values(HangulLineCase{u"굴림체", -13},
                                         HangulLineCase{u"굴림체", 17},
                                         HangulLineCase{u"굴림", -13}, HangulLineCase{u"바탕", -17},
                                         HangulLineCase{u"Tahoma", -13},
                                         HangulLineCase{u"Tahoma", 17},
                                         HangulLineCase{u"Courier New", -13}));

TEST(Text, ExtentIsTheSumOfAdvancesAndTheCellHeight) {
    Gdi gdi(display());
    TextCanvas canvas(gdi, 10, 10);
    SelectedFont selected(gdi, canvas.dc, logfont(u"Tahoma", 17));
    const std::u16string text = u"Ver-1.0";
    int sum = 0;
    // Measuring the characters one by one and getting the same total requires that the layer
    // applies no kerning between neighbours and rounds advances per character, not per line.
    for (const char16_t c : text) sum += extent(gdi, canvas.dc, std::u16string(1, c)).cx;
    const SIZE whole = extent(gdi, canvas.dc, text);
    EXPECT_EQ(whole.cx, sum);
    EXPECT_EQ(whole.cy, 17);

    int fit = -1;
    std::vector<int> partial(text.size(), -1);
    SIZE size{};
    // The limit is exactly the width of "Ver", which must still fit 3 characters: a character fits
    // when its right end is at the limit or before it. One pixel less, further down, leaves 2.
    const int limit = extent(gdi, canvas.dc, u"Ver").cx;
    ASSERT_EQ(gdi.get_text_extent_ex_point(canvas.dc, text, limit, &fit, partial.data(), &size),
              TRUE);
    EXPECT_EQ(fit, 3);
    // Entry i is the width up to and including character i, so index 2 ends "Ver". The limit stops
    // the count of fitting characters but neither the widths nor the size, which go on to the end
    // of the text.
    EXPECT_EQ(partial[2], limit);
    EXPECT_EQ(partial.back(), whole.cx);
    EXPECT_EQ(size.cx, whole.cx);
    ASSERT_EQ(gdi.get_text_extent_ex_point(canvas.dc, text, limit - 1, &fit, nullptr, &size), TRUE);
    EXPECT_EQ(fit, 2);
    // A negative limit fails the call, unlike one too small for any character; the outputs may be
    // null.
    EXPECT_EQ(gdi.get_text_extent_ex_point(canvas.dc, text, -1, nullptr, nullptr, nullptr), FALSE);
}

struct HeightCase {
    std::u16string_view face;
    int height;
    int cell;  // 0: taller than the character height
};

class FontHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P(FontHeightTest, PositiveHeightsAreCellsNegativeOnesCharacters) {
    Gdi gdi(display());
    TextCanvas canvas(gdi, 10, 10);
    SelectedFont selected(gdi, canvas.dc, logfont(GetParam().face, GetParam().height));
    const SIZE size = extent(gdi, canvas.dc, u"H");
    // A cell of 0 marks the negative heights. There the font's internal leading comes on top of
    // the characters, so -17 must give a cell of more than 17.
    if (GetParam().cell > 0)
        EXPECT_EQ(size.cy, GetParam().cell);
    else
        EXPECT_GT(size.cy, -GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, FontHeightTest,
    testing::Values(HeightCase{u"굴림체", 12, 12}, HeightCase{u"굴림체", 17, 17},
                    HeightCase{u"Tahoma", 12, 12}, HeightCase{u"Tahoma", 36, 36},
                    HeightCase{u"Tahoma", -17, 0}, HeightCase{u"Tahoma", -12, 0}));

// A real bold face of a monospaced family keeps the advances; a proportional family's bold face
// is wider.
struct WeightCase {
    std::u16string_view face;
    bool bold_is_wider;
};

class BoldExtentTest : public testing::TestWithParam<WeightCase> {};

TEST_P(BoldExtentTest, Weight900AgainstWeight400) {
    Gdi gdi(display());
    TextCanvas canvas(gdi, 10, 10);
    const auto width = [&](int weight) {
        // The width is worked out before the font leaves the DC at the end of the lambda, so each
        // call measures its own weight. The canvas can be tiny because nothing is drawn on it.
        SelectedFont selected(gdi, canvas.dc, logfont(GetParam().face, 17, weight));
        return extent(gdi, canvas.dc, u"Ver-1.0").cx;
    };
    const LONG regular = width(FW_NORMAL);
    const LONG heavy = width(FW_HEAVY);
    EXPECT_GT(regular, 0);
    if (GetParam().bold_is_wider)
        EXPECT_GT(heavy, regular);
    else
        EXPECT_EQ(heavy, regular);
}

INSTANTIATE_TEST_SUITE_P(Faces, BoldExtentTest,
                         testing::Values(WeightCase{u"굴림체", false},
                                         WeightCase{u"Tahoma", true}));

TEST(Text, BoldTextHasMoreInk) {
    Gdi gdi(display());
    // The face is monospaced and keeps its advances when bold, as BoldExtentTest checks, so more
    // ink here comes from thicker strokes and not from a longer line. The wider canvas keeps the
    // end of the text from being cut.
    const Ink regular = text_ink(gdi, logfont(u"굴림체", 17, FW_NORMAL), u"Ver-1.0", 1, 1, 80);
    const Ink heavy = text_ink(gdi, logfont(u"굴림체", 17, FW_HEAVY), u"Ver-1.0", 1, 1, 80);
    EXPECT_GT(heavy.count, regular.count);
}

TEST(Text, UnderlineDrawsALineUnderTheCells) {
    Gdi gdi(display());
    LOGFONTW font = logfont(u"굴림체", 12, FW_NORMAL, NONANTIALIASED_QUALITY);
    font.lfUnderline = TRUE;
    // Two spaces of 6 pixels give a line from 4 to 16.
    const Ink underlined = text_ink(gdi, font, u"  ", 4, 4);  // spaces: only the line
    EXPECT_EQ(underlined.bounds.left, 4);
    EXPECT_EQ(underlined.bounds.width(), 12);
    EXPECT_EQ(underlined.bounds.height(), 1);
    // Bounds end one past the last row, so bottom is at most 4 + 12 = 16 and the line lies in row
    // 15 or higher, within the cell.
    EXPECT_LT(underlined.bounds.bottom, 4 + 12 + 1);
}

TEST(Text, WithoutADcNothingIsDrawn) {
    Gdi gdi(display());
    // This Gdi has made no DC at all, so the handle can't name one.
    EXPECT_EQ(gdi.ext_text_out(reinterpret_cast<HDC>(0x99), 0, 0, 0, std::nullopt, u"x", nullptr),
              FALSE);
}

TEST(Text, FontsAreSharedAcrossCreateAndDelete) {
    Gdi gdi(display());
    TextCanvas canvas(gdi, 60, 20);
    // Each round creates a font, draws with it and deletes it, as a program does on every paint.
    // The count of 1 below needs the layer to recognise an equal LOGFONTW behind a new handle and
    // to keep its font after the delete.
    for (int paint = 0; paint < 5; ++paint) {
        SelectedFont selected(gdi, canvas.dc, logfont(u"굴림체", 17, FW_HEAVY));
        gdi.ext_text_out(canvas.dc, 0, 0, 0, std::nullopt, u"Ver-1.0", nullptr);
    }
    EXPECT_EQ(gdi.fonts().font_count(), 1u);
}

// What a line of text is drawn with, over a canvas of one colour with perhaps one pixel of
// another under the text.
struct Scene {
    // The defaults are the line that the redraw cases start from; a case names just the fields in
    // which it departs from it.
    COLORREF paper = white;
    std::optional<platform::gdi::Point> dot = std::nullopt;  // a grey pixel under the text
    COLORREF ink = black;
    std::u16string_view text = u"Ver-1.0";
    int x = 3;
    int height = 17;
    int weight = FW_HEAVY;
    bool underline = false;
    std::optional<COLORREF> opaque = std::nullopt;  // the cells' background colour
    std::optional<Rect> clip = std::nullopt;
    std::optional<Rect> hole = std::nullopt;  // taken out of the clip, or of the whole canvas
    int advance = 0;                          // the caller's advance for every character, unless 0
    bool through_draw_text = false;
};

// Sets the paper, modes, colours, font and clip anew on each call, so nothing a former scene left
// on the DC reaches this one. What the Gdi itself remembers is then the sole link between two
// scenes, and that is what RedrawTest is after.
void draw_scene(Gdi& gdi, Canvas& canvas, const Scene& scene) {
    // The paper and the dot are written straight to the surface, past the DC. A clip still
    // selected from the former scene can't hold them back, and no drawing call tells the Gdi that
    // the pixels under the text changed.
    canvas.surface().fill(canvas.surface().bounds(),
                          platform::gdi::to_device(canvas.surface().format(), scene.paper));
    if (scene.dot)
        canvas.surface().set_pixel(
            scene.dot->x, scene.dot->y,
            platform::gdi::to_device(canvas.surface().format(), RGB(128, 128, 128)));
    gdi.dc(canvas.dc)->set_bk_mode(scene.opaque ? OPAQUE : TRANSPARENT);
    gdi.dc(canvas.dc)->set_bk_color(scene.opaque.value_or(white));
    gdi.dc(canvas.dc)->set_text_color(scene.ink);
    LOGFONTW font = logfont(u"굴림체", scene.height, scene.weight);
    font.lfUnderline = scene.underline ? TRUE : FALSE;
    SelectedFont selected(gdi, canvas.dc, font);
    HRGN clip = nullptr;
    if (scene.clip || scene.hole) {
        // A hole alone is cut out of a region as large as the canvas, since there has to be a
        // region to subtract it from.
        const Rect kept = scene.clip.value_or(canvas.surface().bounds());
        clip = gdi.create_rect_rgn(kept.left, kept.top, kept.right, kept.bottom);
    }
    if (scene.hole) {
        const HRGN hole = gdi.create_rect_rgn(scene.hole->left, scene.hole->top, scene.hole->right,
                                              scene.hole->bottom);
        gdi.combine_rgn(clip, clip, hole, RGN_DIFF);
        gdi.delete_object(hole);
    }
    // With neither clip nor hole this passes null, which removes the former scene's clip.
    // Otherwise the region is deleted right after, before the text is drawn, so the DC's clip has
    // to outlast the handle.
    gdi.select_clip_rgn(canvas.dc, clip);
    if (clip) gdi.delete_object(clip);
    const std::vector<int> advances(scene.text.size(), scene.advance);
    if (scene.through_draw_text) {
        // DT_VCENTER puts the 17 pixel line at 30 / 2 - 17 / 2 = 15 - 8 = 7, one row below the 6
        // used for ext_text_out. The scene's advance has no effect on this path.
        Rect rect{scene.x, 0, 120, 30};
        gdi.draw_text(canvas.dc, scene.text, rect, DT_SINGLELINE | DT_VCENTER);
    } else {
        // Null asks for the font's own advances; an array of zeros would pile the characters on
        // one spot.
        gdi.ext_text_out(canvas.dc, scene.x, 6, 0, std::nullopt, scene.text,
                         scene.advance ? advances.data() : nullptr);
    }
}

struct RedrawCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    Scene before;
    Scene after;
};

class RedrawTest : public testing::TestWithParam<RedrawCase> {};

// A line drawn as before may be copied from the last drawing, but only when nothing it depends
// on changed. Drawing the first scene again and again, then the second, must give what the
// second gives on a drawing layer that drew nothing before, and it must differ from the first.
TEST_P(RedrawTest, ALineDrawnAgainShowsWhatItIsDrawnWithAndOver) {
    const RedrawCase& c = GetParam();
    Gdi gdi(display(16));
    Canvas canvas(gdi, 120, 30, white);
    // Repeated so that a layer which keeps a copy of the line has had the occasion both to make it
    // and to draw from it before anything changes.
    for (int paint = 0; paint < 3; ++paint) draw_scene(gdi, canvas, c.before);
    const auto pixels = [](const Canvas& drawn) {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < drawn.surface().height(); ++y)
            for (int x = 0; x < drawn.surface().width(); ++x)
                all.push_back(drawn.surface().pixel(x, y));
        return all;
    };
    // Taken now because the next scene paints over the same canvas.
    const std::vector<std::uint32_t> repeated = pixels(canvas);
    draw_scene(gdi, canvas, c.after);

    // A second Gdi with the same pixel format and canvas size, so the one difference between the
    // two results can be what the first had drawn before.
    Gdi fresh(display(16));
    Canvas expected(fresh, 120, 30, white);
    draw_scene(fresh, expected, c.after);
    EXPECT_EQ(pixels(canvas), pixels(expected));
    // A change that leaves the pixels as they were would let a stale copy pass, so such a case
    // would test nothing.
    EXPECT_NE(pixels(canvas), repeated);
    EXPECT_GT(ink(expected.surface(), c.after.paper).count, 0);
}

// An empty {} is the default scene. Its cells start at x = 3 and fill rows 6 to 22, so the dot at
// (8, 12) lies within them. The hole from 20 to 24 runs through all 30 rows but leaves the clip's
// bounding box at the full 120 by 30: comparing boxes alone would miss it.
const RedrawCase redraw_cases[] = {
    {"OverAnotherColour", {}, {.paper = RGB(200, 220, 255)}},
    {"OverOneChangedPixel", {}, {.dot = platform::gdi::Point{8, 12}}},
    {"OverOnePixelBack", {.dot = platform::gdi::Point{8, 12}}, {}},
    {"InAnotherColour", {}, {.ink = RGB(255, 0, 0)}},
    {"WithOtherText", {}, {.text = u"Ver-1.1"}},
    {"OnePixelOver", {}, {.x = 4}},
    {"InAnotherSize", {}, {.height = 16}},
    {"InAnotherWeight", {}, {.weight = FW_NORMAL}},
    {"Underlined", {}, {.underline = true}},
    {"OnCellsOfItsOwn", {}, {.opaque = RGB(0, 255, 0)}},
    {"OnCellsOfAnotherColour", {.opaque = RGB(0, 255, 0)}, {.opaque = RGB(0, 0, 255)}},
    {"ClippedAnew", {}, {.clip = Rect{0, 0, 30, 30}}},
    {"ClippedWithinTheSameBounds", {}, {.hole = Rect{20, 0, 24, 30}}},
    {"WithTheCallersAdvances", {}, {.advance = 11}},
    // Glyphs reach past cells this narrow; a pixel away from the line changes nothing of it.
    {"PastItsCellsAgain", {.advance = 2}, {.dot = platform::gdi::Point{110, 2}, .advance = 2}},
    {"ThroughDrawTextOverAnotherColour",
     {.through_draw_text = true},
     {.paper = RGB(200, 220, 255), .through_draw_text = true}},
    {"ThroughDrawTextInAnotherColour",
     {.through_draw_text = true},
     {.ink = RGB(0, 0, 255), .through_draw_text = true}},
};

INSTANTIATE_TEST_SUITE_P(Changes, RedrawTest, testing::ValuesIn(redraw_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A logical font is drawn with the glyphs a fresh drawing layer gives it, whichever logical fonts
// were drawn before it: each case changes one field of the label's font, which the layer must
// not take for the font drawn just before.
struct FontVariant {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(LOGFONTW& font);
    // Whether the changed font must look different from the base font when both are drawn on fresh
    // layers.
    bool changes_glyphs;
};

// Makes a new canvas for each call, so fonts and glyphs kept in the Gdi are all that can carry
// over from one call to the next. The text has Latin characters and a Hangul syllable, and the
// bytes are copied out before the canvas goes.
std::vector<std::uint8_t> drawn_bytes(Gdi& gdi, const LOGFONTW& font) {
    TextCanvas canvas(gdi, 90, 30);
    SelectedFont selected(gdi, canvas.dc, font);
    EXPECT_EQ(gdi.ext_text_out(canvas.dc, 2, 2, 0, std::nullopt, u"Ver-1.0 \uAC00", nullptr), TRUE);
    const platform::gdi::Surface& surface = canvas.surface();
    return {surface.bytes(), surface.bytes() + surface.size_bytes()};
}

class FontAfterAnother : public testing::TestWithParam<FontVariant> {};

TEST_P(FontAfterAnother, IsDrawnAsOnAFreshLayer) {
    const LOGFONTW base = logfont(u"굴림체", 17, FW_NORMAL);
    LOGFONTW variant = base;
    GetParam().change(variant);
    Gdi fresh(display());
    const std::vector<std::uint8_t> expected = drawn_bytes(fresh, variant);
    // Another Gdi of its own: on the one above, the base font would already be a font drawn after
    // another.
    Gdi fresh_for_base(display());
    const std::vector<std::uint8_t> expected_base = drawn_bytes(fresh_for_base, base);
    // Checks the table itself: a change without visible effect could not reveal that the two fonts
    // were mixed up.
    EXPECT_EQ(expected != expected_base, GetParam().changes_glyphs);

    Gdi gdi(display());
    // Drawn for its effect on the Gdi, so the bytes are dropped. The variant then follows the base
    // and the base follows the variant, which catches a mix-up in both directions.
    drawn_bytes(gdi, base);
    EXPECT_EQ(drawn_bytes(gdi, variant), expected);
    EXPECT_EQ(drawn_bytes(gdi, base), expected_base);
}

// "Face" ends the three-character name after two, which makes 굴림체 into 굴림, another face.
// "AfterTheFaceName" writes at index 30, far behind the terminator at index 3, so the name and the
// drawing must stay the same.
const FontVariant font_variants[] = {
    {"Same", [](LOGFONTW&) {}, false},
    {"Height", [](LOGFONTW& font) { font.lfHeight = 12; }, true},
    {"CharacterHeight", [](LOGFONTW& font) { font.lfHeight = -20; }, true},
    {"Weight", [](LOGFONTW& font) { font.lfWeight = FW_HEAVY; }, true},
    {"Underline", [](LOGFONTW& font) { font.lfUnderline = TRUE; }, true},
    {"StrikeOut", [](LOGFONTW& font) { font.lfStrikeOut = TRUE; }, true},
    {"Quality", [](LOGFONTW& font) { font.lfQuality = NONANTIALIASED_QUALITY; }, true},
    {"Face", [](LOGFONTW& font) { font.lfFaceName[2] = u'\0'; }, true},
    // What follows the face name's end is no part of it.
    {"AfterTheFaceName", [](LOGFONTW& font) { font.lfFaceName[LF_FACESIZE - 2] = u'x'; }, false},
};

INSTANTIATE_TEST_SUITE_P(Fields, FontAfterAnother, testing::ValuesIn(font_variants),
                         [](const testing::TestParamInfo<FontVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
