/*
 * Checks the path from an icon group to a decoded icon: the group's entries are read, the best one
 * for a wanted size is chosen, and its image is decoded into colours, a mask and perhaps alpha.
 * The first tests use the icon compiled into this program, which holds four images of different
 * sizes and depths. Others build groups and images by hand to reach ties, unused alpha and
 * malformed data. An icon image is a DIB whose header height covers the colour rows and the mask
 * rows together, so it is twice the height of the picture.
 */
#include "platform/resources/icon_group.h"
#include "platform/resources/icon_image.h"

#include "byte_builder.h"
#include "dib_builder.h"
#include "fixture_module.h"

#include "data/resources/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::resources::best_icon;
using platform::resources::decode_icon_image;
using platform::resources::IconEntry;
using platform::resources::IconGroup;
using platform::resources::load_icon;
using platform::resources::read_icon_group;
namespace resource_type = platform::resources::resource_type;
using resources_test::ByteBuilder;
using resources_test::fixture_module;
using resources_test::korean;
using resources_test::make_dib;

// Uses EXPECT because the fatal ASSERT macros work only in functions that return void. Each
// failure is therefore recorded and replaced by something empty: no data becomes an empty span,
// which is then parsed, and a failed parse becomes a group without entries.
IconGroup fixture_group() {
    const auto data = fixture_module().find(resource_type::group_icon, IDI_PANEL, korean);
    EXPECT_TRUE(data);
    auto group = read_icon_group(data.value_or(std::span<const std::byte>()));
    EXPECT_TRUE(group) << group.error();
    return group ? *group : IconGroup{};
}

TEST(IconGroup, ReadsEveryEntryOfTheIconFile) {
    const auto group = fixture_group();
    ASSERT_EQ(group.entries.size(), 4u);
    // The columns are width, height, colour count, planes, bit count, bytes and id. The byte
    // counts follow from the layout of header, palette, colours and mask: 40 + 64 + 128 + 64 = 296
    // for the 4-bit image, and 40 + 1728 + 96 = 1864 for the 24-bit one.
    const std::vector<std::tuple<int, int, int, int, int, DWORD, WORD>> expected = {
        {32, 32, 0, 1, 8, 1208, 1},
        {16, 16, 16, 1, 4, 296, 2},
        {16, 16, 0, 1, 32, 1128, 3},
        {24, 24, 0, 1, 24, 1864, 4},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const IconEntry& e = group.entries[i];
        EXPECT_EQ(
            std::tuple(e.width, e.height, e.colour_count, e.planes, e.bit_count, e.bytes, e.id),
            expected[i])
            << "entry " << i;
    }
}

// A wanted size, and the width and depth of the entry that must be picked for it. Two fixture
// images are 16 wide, so the width alone would not tell them apart.
struct ChoiceCase {
    std::string name;
    int size;
    int width;
    int bit_count;
};

class IconChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(IconChoice, PicksTheBestImageOfTheFixture) {
    const auto entry = best_icon(fixture_group(), GetParam().size);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->width, GetParam().width);
    EXPECT_EQ(entry->bit_count, GetParam().bit_count);
}

// An exact size wins, and of two equal sizes the deeper one, so 16 gives 32 bits and not 4.
// Without an exact match a larger image is preferred to a smaller one: 17 gives 24, although 16 is
// closer. A smaller image is taken only when none is larger, as 48 gives 32.
INSTANTIATE_TEST_SUITE_P(Sizes, IconChoice,
                         testing::Values(ChoiceCase{"ExactInTheMostColours", 16, 16, 32},
                                         ChoiceCase{"ExactTwentyFour", 24, 24, 24},
                                         ChoiceCase{"ExactLargest", 32, 32, 8},
                                         ChoiceCase{"NearestLarger", 20, 24, 24},
                                         ChoiceCase{"NearestLargerOverSmaller", 17, 24, 24},
                                         ChoiceCase{"SmallerWhenNoneIsLarger", 48, 32, 8},
                                         ChoiceCase{"LargerForTiny", 8, 16, 32}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return info.param.name;
                         });

// With no bit count, 16 colours rank as 4 bits and 2 colours as 1. A count of 0 ranks highest,
// since the one-byte field in an icon file can't hold 256 and uses 0 for that many or more.
TEST(IconChoice, TakesTheDepthFromTheColourCountWhenTheEntryLeavesItOut) {
    const IconGroup group{{{.width = 16, .height = 16, .colour_count = 16, .id = 1},
                           {.width = 16, .height = 16, .colour_count = 2, .id = 2},
                           {.width = 16, .height = 16, .colour_count = 0, .id = 3}}};
    ASSERT_TRUE(best_icon(group, 16));
    EXPECT_EQ(best_icon(group, 16)->id, 3);
}

TEST(IconChoice, FindsNothingInAnEmptyGroup) {
    EXPECT_FALSE(best_icon(IconGroup{}, 16));
}

TEST(LoadIcon, DecodesTheThirtyTwoBitImageWithItsAlpha) {
    const auto icon = load_icon(fixture_module(), IDI_PANEL, korean, 16);
    ASSERT_TRUE(icon) << icon.error();
    ASSERT_EQ(icon->image.width, 16);
    ASSERT_EQ(icon->image.height, 16);
    // The colour is the same in all the pixels, even in the one whose alpha is 0, so the colours
    // must come out without being multiplied by alpha.
    EXPECT_TRUE(std::ranges::all_of(icon->image.pixels, [](auto p) { return p == 0xABCDEF; }));
    ASSERT_EQ(icon->mask.size(), 256u);
    EXPECT_EQ(icon->mask[0], 1);
    EXPECT_EQ(std::ranges::count(icon->mask, 1), 1);
    ASSERT_EQ(icon->alpha.size(), 256u);
    EXPECT_EQ(icon->alpha[0], 0x00);
    EXPECT_EQ(icon->alpha[1], 0x80);
    // With the 0x00 and the 0x80 above, this accounts for all 256 values.
    EXPECT_EQ(std::ranges::count(icon->alpha, 0xFF), 254);
}

TEST(LoadIcon, DecodesThePaletteImageTopRowFirst) {
    const auto icon = load_icon(fixture_module(), IDI_PANEL, korean, 32);
    ASSERT_TRUE(icon) << icon.error();
    ASSERT_EQ(icon->image.width, 32);
    // The colour depends on x + y, so the top left is black. If the rows came out upside down,
    // that corner would show row 31, and 31 % 4 = 3 would make it blue.
    const std::uint32_t colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(icon->image.at(x, y), colours[(x + y) % 4]) << x << ", " << y;
        }
    }
    EXPECT_EQ(icon->mask[0], 1);
    EXPECT_EQ(std::ranges::count(icon->mask, 1), 1);
    // An 8-bit image has no alpha channel, so transparency rests on the mask alone.
    EXPECT_TRUE(icon->alpha.empty());
}

TEST(LoadIcon, DecodesTheTwentyFourBitImage) {
    const auto icon = load_icon(fixture_module(), IDI_PANEL, korean, 24);
    ASSERT_TRUE(icon) << icon.error();
    // The end of the top row, the start of the next and the last pixel are enough to notice a
    // wrong row length or order.
    EXPECT_EQ(icon->image.at(23, 0), 0xFF8000u);
    EXPECT_EQ(icon->image.at(0, 1), 0x0080FFu);
    EXPECT_EQ(icon->image.at(23, 23), 0x0080FFu);
    EXPECT_EQ(icon->mask[0], 1);
    EXPECT_EQ(std::ranges::count(icon->mask, 1), 1);
}

TEST(LoadIcon, DecodesTheFourBitImage) {
    // Image 2 is fetched by its own id, because load_icon at size 16 would choose the 32-bit image
    // instead.
    const auto data = fixture_module().find(resource_type::icon, 2, korean);
    ASSERT_TRUE(data);
    const auto icon = decode_icon_image(*data);
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->image.width, 16);
    EXPECT_TRUE(std::ranges::all_of(icon->image.pixels, [](auto p) { return p == 0x123456; }));
}

TEST(LoadIcon, NamesAMissingGroup) {
    const auto icon = load_icon(fixture_module(), 999, korean, 16);
    ASSERT_FALSE(icon);
    EXPECT_EQ(icon.error(), "icon group #999 is not in the module");
}

// A 2x2 icon image: the colours, then the mask rows the caller gives.
std::vector<std::byte> two_by_two_icon(int bit_count, std::vector<std::vector<std::uint8_t>> rows,
                                       int height = 4) {
    // The height of 4 is two colour rows plus two mask rows. Neither the height nor the number of
    // rows is checked here, which lets the malformed cases give too few rows or a height that
    // can't be halved.
    return make_dib({.width = 2,
                     .height = height,
                     .bit_count = bit_count,
                     .palette = {0x000000, 0xFFFFFF},
                     .stored_rows = std::move(rows)});
}

TEST(IconImage, ReadsTheMaskBottomUp) {
    // Colour rows (bottom, top), then mask rows (bottom, top).
    const auto icon = decode_icon_image(two_by_two_icon(1, {{0x40}, {0x80}, {0x80}, {0x40}}));
    ASSERT_TRUE(icon) << icon.error();
    // The upper colour row 0x80 has the bits 1, 0 and the lower one 0x40 has 0, 1, where 1 is
    // white. The mask rows hold the opposite bits, so mixing up the two halves would show.
    EXPECT_EQ(icon->image.pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0, 0xFFFFFF}));
    EXPECT_EQ(icon->mask, (std::vector<std::uint8_t>{0, 1, 1, 0}));
}

TEST(IconImage, LeavesAlphaEmptyWhenTheChannelIsUnused) {
    // The height of 2 means one colour row and one mask row. The only fourth byte is 0, and if
    // that were taken as alpha the whole icon would be invisible.
    const auto icon = decode_icon_image(
        make_dib({.width = 1, .height = 2, .bit_count = 32, .stored_rows = {{1, 2, 3, 0}, {0}}}));
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->image.pixels, (std::vector<std::uint32_t>{0x030201}));
    EXPECT_TRUE(icon->alpha.empty());
}

struct RefusedIconCase {
    std::string name;
    std::vector<std::byte> data;
    std::string reason;
};

class RefusedIcon : public testing::TestWithParam<RefusedIconCase> {};

TEST_P(RefusedIcon, IsAnError) {
    const auto icon = decode_icon_image(GetParam().data);
    ASSERT_FALSE(icon);
    EXPECT_NE(icon.error().find(GetParam().reason), std::string::npos) << icon.error();
}

// Four rows are expected, so two leave the mask out, three leave half of it, and one cuts the
// colours short. A height of 3 has no equal halves. The top-down height of -4 is refused as well,
// and the message gives it as 4.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedIcon,
    testing::Values(
        RefusedIconCase{
            "Png",
            ByteBuilder().bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}).zeros(32).get(),
            "PNG-compressed"},
        RefusedIconCase{"MissingMask", two_by_two_icon(1, {{0}, {0}}), "icon mask"},
        RefusedIconCase{"HalfAMask", two_by_two_icon(1, {{0}, {0}, {0}}), "icon mask"},
        RefusedIconCase{"OddHeight", two_by_two_icon(1, {{0}, {0}, {0}}, 3), "height 3"},
        RefusedIconCase{"TopDown", two_by_two_icon(1, {{0}, {0}, {0}, {0}}, -4), "height 4"},
        RefusedIconCase{"TruncatedColours", two_by_two_icon(1, {{0}}), "icon image: bitmap pixels"},
        RefusedIconCase{"BadHeader", ByteBuilder().u32(12).zeros(8).get(), "header size 12"}),
    [](const testing::TestParamInfo<RefusedIconCase>& info) { return info.param.name; });

struct RefusedGroupCase {
    std::string name;
    std::vector<std::byte> data;
    std::string reason;
};

class RefusedGroup : public testing::TestWithParam<RefusedGroupCase> {};

// Compares the whole message, unlike the icon image cases, so any change of wording has to be made
// here too.
TEST_P(RefusedGroup, IsAnError) {
    const auto group = read_icon_group(GetParam().data);
    ASSERT_FALSE(group);
    EXPECT_EQ(group.error(), GetParam().reason);
}

// The group header takes 6 bytes and each entry 14. The first case has 4 bytes, and the last has
// 27 where two entries need 28. Type 2 in the second word marks cursors.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedGroup,
    testing::Values(RefusedGroupCase{"TruncatedHeader", ByteBuilder().u16(0).u16(1).get(),
                                     "icon group header is truncated"},
                    RefusedGroupCase{"CursorGroup", ByteBuilder().u16(0).u16(2).u16(0).get(),
                                     "not an icon group: its header is not 0, 1"},
                    RefusedGroupCase{"TruncatedEntries",
                                     ByteBuilder().u16(0).u16(1).u16(2).zeros(27).get(),
                                     "icon group of 2 images is truncated"}),
    [](const testing::TestParamInfo<RefusedGroupCase>& info) { return info.param.name; });

}  // namespace
