#include "platform/gdi/region.h"

#include <gtest/gtest.h>

namespace {

using platform::gdi::Point;
using platform::gdi::Rect;
using platform::gdi::Region;

// Every point of the box is in the region exactly when `inside` says so, and no two of the
// region's rectangles overlap.
template <class Inside>
void expect_region(const Region& region, const Rect& box, Inside inside) {
    for (std::size_t i = 0; i < region.rects().size(); ++i)
        for (std::size_t j = i + 1; j < region.rects().size(); ++j)
            EXPECT_TRUE(platform::gdi::intersect(region.rects()[i], region.rects()[j]).empty());
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            EXPECT_EQ(region.contains({x, y}), inside(Point{x, y})) << x << "," << y;
}

TEST(Region, SubtractLeavesAFrameAroundAHole) {
    Region region(Rect{0, 0, 10, 10});
    region.subtract({3, 4, 6, 8});
    EXPECT_EQ(region.area(), 100 - 12);
    expect_region(region, {-2, -2, 12, 12}, [](Point p) {
        const bool in_outer = p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10;
        const bool in_hole = p.x >= 3 && p.x < 6 && p.y >= 4 && p.y < 8;
        return in_outer && !in_hole;
    });
}

TEST(Region, SubtractingOverlappingWindowsThenIntersecting) {
    Region region(Rect{0, 0, 20, 12});
    region.subtract({15, -5, 30, 5});  // over the top-right corner
    region.subtract({-3, 8, 4, 20});   // over the bottom-left corner
    region.intersect({2, 2, 18, 10});
    expect_region(region, {-4, -6, 32, 22}, [](Point p) {
        const bool clip = p.x >= 2 && p.x < 18 && p.y >= 2 && p.y < 10;
        const bool top_right = p.x >= 15 && p.y < 5;
        const bool bottom_left = p.x < 4 && p.y >= 8;
        return clip && !top_right && !bottom_left;
    });
}

TEST(Region, SubtractingEverythingEmptiesIt) {
    Region region(Rect{0, 0, 5, 5});
    region.subtract({-1, -1, 6, 6});
    EXPECT_TRUE(region.empty());
    EXPECT_EQ(region.bounds(), Rect{});
}

TEST(Region, UniteAddsOnlyWhatIsMissing) {
    Region region(Rect{0, 0, 4, 4});
    region.unite({2, 2, 6, 6});
    EXPECT_EQ(region.area(), 16 + 16 - 4);
    EXPECT_EQ(region.bounds(), (Rect{0, 0, 6, 6}));
}

TEST(Region, OffsetMovesEveryRectangle) {
    Region region(Rect{0, 0, 4, 4});
    region.subtract({1, 1, 3, 3});
    region.offset(10, -2);
    EXPECT_EQ(region.bounds(), (Rect{10, -2, 14, 2}));
    EXPECT_FALSE(region.contains({11, -1}));
    EXPECT_TRUE(region.contains({10, -2}));
    EXPECT_EQ(region.area(), 12);
}

TEST(Region, EmptyRectanglesAreNotKept) {
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).empty());
    EXPECT_TRUE(Region(Rect{5, 5, 2, 9}).empty());
    Region region(Rect{0, 0, 3, 3});
    region.intersect({3, 0, 6, 3});
    EXPECT_TRUE(region.empty());
}

}  // namespace
