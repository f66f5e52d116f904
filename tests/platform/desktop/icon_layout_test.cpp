// The desktop's grid and its labels, measured in a font whose every character is 6 pixels wide.
#include "platform/desktop/icon_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::desktop;
using platform::gdi::Rect;

constexpr int char_width = 6;
constexpr int line_height = 13;

// Counts UTF-16 units, so an emoji made of a surrogate pair measures 12 pixels, not 6.
int measure(std::u16string_view text) {
    return static_cast<int>(text.size()) * char_width;
}

struct LabelCase {
    const char* name;
    std::u16string text;
    int max_width;
    std::vector<std::u16string> lines;
};

class FitLabel : public testing::TestWithParam<LabelCase> {};

// Each label may take two lines at most, the 2 passed here.
TEST_P(FitLabel, BreaksBetweenWordsThenCharactersAndEndsWhatIsLeftWithDots) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(fit_label(c.text, c.max_width, 2, measure), c.lines);
}

// At 48 pixels a line holds 8 characters. "The longest" needs 66, so "The" stands alone; the rest
// does not fit either, and 5 letters with 3 dots fill the second line. The emoji would bring its
// line to 54 and moves down whole. At 4 pixels a line still takes one character, and the dots are
// written although they are wider.
const LabelCase label_cases[] = {
    {"fits", u"Calculator", 72, {u"Calculator"}},
    {"two_words", u"Control Panel", 48, {u"Control", u"Panel"}},
    {"space_at_the_break", u"abcdefgh ij", 48, {u"abcdefgh", u"ij"}},
    {"one_long_word", u"abcdefghijklmn", 48, {u"abcdefgh", u"ijklmn"}},
    {"too_long", u"The longest name of all", 48, {u"The", u"longe..."}},
    {"spaces_around", u"  Notes  ", 72, {u"Notes"}},
    {"hangul_without_spaces", u"가나다라마바사아자", 36, {u"가나다라마바", u"사아자"}},
    // The pair of an emoji is one character: it is not cut in two.
    {"surrogate_pair_kept_whole", u"abcdefg\U0001F600xyz", 48, {u"abcdefg", u"\U0001F600xyz"}},
    {"narrower_than_a_character", u"ab", 4, {u"a", u"..."}},
    {"empty", u"", 72, {}},
};

INSTANTIATE_TEST_SUITE_P(Labels, FitLabel, testing::ValuesIn(label_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct GridCase {
    const char* name;
    std::size_t icons;
    Rect area;
    // Fewer than the icons given when the area is full.
    std::size_t placed;
    std::size_t rows;  // icons in a column
};

class IconGrid : public testing::TestWithParam<GridCase> {};

// Down each column from the top left, then across; every part of an icon lies in its cell, and
// cells never overlap.
TEST_P(IconGrid, FillsColumnsFromTheTopLeft) {
    const GridCase& c = GetParam();
    std::vector<std::u16string> names;
    // The names run from 9 to 15 characters, 54 to 90 pixels, so labels of different widths are
    // tried.
    for (std::size_t i = 0; i < c.icons; ++i)
        names.push_back(u"Program " + std::u16string(i % 7 + 1, u'x'));

    const std::vector<IconPlace> places = lay_out_icons(names, c.area, line_height, measure);

    ASSERT_EQ(places.size(), c.placed);
    const int height = cell_height(line_height);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const IconPlace& place = places[i];
        // With 6 rows, icon 7 lies in column 1, row 1, both counted from 0.
        const int column = static_cast<int>(i / c.rows);
        const int row = static_cast<int>(i % c.rows);
        EXPECT_EQ(place.cell,
                  Rect::from_size(c.area.left + grid_margin + column * cell_width,
                                  c.area.top + grid_margin + row * height, cell_width, height))
            << i;
        EXPECT_LE(place.cell.right, c.area.right);
        EXPECT_LE(place.cell.bottom, c.area.bottom);
        // A part lies wholly in its cell exactly when cutting it to the cell changes nothing.
        for (const Rect& part : {place.image, place.label}) {
            EXPECT_EQ(platform::gdi::intersect(part, place.cell), part) << i;
        }
        // The label is only as high as its lines: 13 pixels for one, 26 for two.
        EXPECT_EQ(place.label.height(), static_cast<int>(place.lines.size()) * line_height);
        EXPECT_EQ(place.lines,
                  fit_label(names[i], cell_width - 2 * label_padding, label_lines, measure));
    }
}

// An area of 800 by 454 holds 10 columns of 6, so 10 of the 70 icons are left out. Where nothing
// is placed, the rows are not used.
const GridCase grid_cases[] = {
    {"none", 0, {0, 0, 800, 454}, 0, 6},
    {"a_few", 3, {0, 0, 800, 454}, 3, 6},
    {"more_than_one_column", 8, {0, 0, 800, 454}, 8, 6},
    {"more_than_the_screen_holds", 70, {0, 0, 800, 454}, 60, 6},
    {"an_area_away_from_the_corner", 3, {10, 20, 170, 200}, 3, 2},
    {"an_area_too_small", 3, {0, 0, 60, 454}, 0, 6},
};

INSTANTIATE_TEST_SUITE_P(Grids, IconGrid, testing::ValuesIn(grid_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
