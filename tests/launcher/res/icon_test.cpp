#include "platform/resources/dib_header.h"
#include "platform/resources/icon_group.h"
#include "platform/resources/icon_image.h"

#include "launcher_resources.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using platform::resources::decode_icon_image;
using platform::resources::read_dib_header;
using platform::resources::read_icon_group;
namespace resource_type = platform::resources::resource_type;
using res_test::korean;
using res_test::launcher_module;
using res_test::only_resource;

static_assert(IDI_VANTREL == 128);

TEST(LauncherIcon, GroupHoldsNineImagesInThreeSizesAndDepths) {
    const auto* group_resource = only_resource(resource_type::group_icon, IDI_VANTREL);
    ASSERT_TRUE(group_resource);
    EXPECT_EQ(group_resource->language, korean);
    const auto group = read_icon_group(group_resource->data);
    ASSERT_TRUE(group) << group.error();
    ASSERT_EQ(group->entries.size(), 9u);
    std::set<std::tuple<int, int, int>> found;
    for (const auto& entry : group->entries) {
        found.emplace(entry.width, entry.height, entry.bit_count);
        EXPECT_EQ(entry.planes, 1);
    }
    std::set<std::tuple<int, int, int>> expected;
    for (const int size : {48, 32, 16})
        for (const int depth : {4, 8, 24}) expected.emplace(size, size, depth);
    EXPECT_EQ(found, expected);
}

TEST(LauncherIcon, EachImageHasItsDepthAndAMaskRoundTheRoundedSquare) {
    const auto group = read_icon_group(launcher_module()
                                           .find(resource_type::group_icon, IDI_VANTREL, korean)
                                           .value_or(std::span<const std::byte>()));
    ASSERT_TRUE(group) << group.error();
    ASSERT_FALSE(group->entries.empty());
    for (const auto& entry : group->entries) {
        SCOPED_TRACE(std::to_string(entry.width) + " pixels, " + std::to_string(entry.bit_count) +
                     " bits");
        const auto* resource = only_resource(resource_type::icon, entry.id);
        ASSERT_TRUE(resource);
        EXPECT_EQ(resource->language, korean);
        EXPECT_EQ(resource->data.size(), entry.bytes);
        const auto header = read_dib_header(resource->data);
        ASSERT_TRUE(header) << header.error();
        EXPECT_EQ(header->bit_count, entry.bit_count);
        EXPECT_EQ(header->width, entry.width);
        EXPECT_EQ(header->height, 2 * entry.height);
        const auto icon = decode_icon_image(resource->data);
        ASSERT_TRUE(icon) << icon.error();
        const int size = icon->image.width;
        ASSERT_EQ(size, entry.width);
        ASSERT_EQ(icon->image.height, entry.height);
        const auto mask = [&](int x, int y) { return icon->mask[y * size + x]; };
        // The corners let the background through; the middle and the edges' middles don't.
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(mask(x, y), 1) << x << ", " << y;
            EXPECT_EQ(icon->image.at(x, y), 0u) << "masked pixels are black";
        }
        for (const auto& [x, y] : {std::pair{size / 2, size / 2}, {0, size / 2}, {size / 2, 0}})
            EXPECT_EQ(mask(x, y), 0) << x << ", " << y;
        // The logo: a navy square with a white letter.
        int white = 0;
        int navy = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (mask(x, y)) continue;
                const auto c = res_test::rgb_of(icon->image.at(x, y));
                if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
                if (c.b > c.r + 20 && c.r < 40) ++navy;
            }
        }
        EXPECT_GT(white, size * size / 20);
        EXPECT_GT(navy, size * size / 3);
    }
}

// The images of the committed file are the group's, in its order.
TEST(LauncherIcon, IsTheCommittedFile) {
    const auto file = res_test::read_bytes(res_test::image_file("vantrel.ico"));
    ASSERT_GT(file.size(), 6u);
    const auto u16 = [&](std::size_t at) {
        return std::to_integer<unsigned>(file[at]) | std::to_integer<unsigned>(file[at + 1]) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(u16(0), 0u);
    EXPECT_EQ(u16(2), 1u);
    ASSERT_EQ(u16(4), 9u);
    const auto group = read_icon_group(launcher_module()
                                           .find(resource_type::group_icon, IDI_VANTREL, korean)
                                           .value_or(std::span<const std::byte>()));
    ASSERT_TRUE(group) << group.error();
    ASSERT_EQ(group->entries.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const std::size_t at = 6 + 16 * i;
        const auto& entry = group->entries[i];
        EXPECT_EQ(std::to_integer<int>(file[at]), entry.width);
        EXPECT_EQ(std::to_integer<int>(file[at + 1]), entry.height);
        EXPECT_EQ(std::to_integer<int>(file[at + 2]), entry.bit_count == 4 ? 16 : 0);
        EXPECT_EQ(u16(at + 6), static_cast<unsigned>(entry.bit_count));
        const std::size_t bytes = u32(at + 8);
        const std::size_t offset = u32(at + 12);
        ASSERT_LE(offset + bytes, file.size());
        const auto* resource = only_resource(resource_type::icon, entry.id);
        ASSERT_TRUE(resource);
        EXPECT_TRUE(std::ranges::equal(std::span(file).subspan(offset, bytes), resource->data));
    }
}

}  // namespace
