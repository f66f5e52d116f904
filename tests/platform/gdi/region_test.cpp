/*
 * Checks Region's set operations by building small regions from rectangles, changing them, and
 * comparing the result with a predicate worked out independently for each point. expect_region
 * carries the larger cases: it walks a box wider than the region, so stray points outside are
 * caught as well as missing ones. Other tests compare area and bounds with hand-computed numbers.
 * Rectangles are half-open, with right and bottom excluded, and the expected values rest on that.
 * How a region is cut into rectangles is mostly left open, apart from a few bounds on their
 * number.
 */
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
    // A point held by two rectangles still reads as inside, so the point scan below cannot reveal
    // an overlap; comparing each pair once does.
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
    // The hole is 3 wide and 4 high, hence 12.
    EXPECT_EQ(region.area(), 100 - 12);
    expect_region(region, {-2, -2, 12, 12}, [](Point p) {
        const bool in_outer = p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10;
        const bool in_hole = p.x >= 3 && p.x < 6 && p.y >= 4 && p.y < 8;
        return in_outer && !in_hole;
    });
}

TEST(Region, SubtractingOverlappingWindowsThenIntersecting) {
    Region region(Rect{0, 0, 20, 12});
    // This rectangle reaches past the region on two sides, so just its part from 15 to 20 across
    // and 0 to 5 down can be removed.
    region.subtract({15, -5, 30, 5});  // over the top-right corner
    region.subtract({-3, 8, 4, 20});   // over the bottom-left corner
    region.intersect({2, 2, 18, 10});
    expect_region(region, {-4, -6, 32, 22}, [](Point p) {
        const bool clip = p.x >= 2 && p.x < 18 && p.y >= 2 && p.y < 10;
        // No right or top limit is needed here, because the clip test already supplies it; the
        // same goes for the left and bottom of the other corner.
        const bool top_right = p.x >= 15 && p.y < 5;
        const bool bottom_left = p.x < 4 && p.y >= 8;
        return clip && !top_right && !bottom_left;
    });
}

// A grid of holes cuts the region into many rectangles; clipping it down to one cell of the
// grid leaves a few again, and a copy and a moved region hold the same points.
TEST(Region, ManyRectanglesAndFewAgain) {
    Region region(Rect{0, 0, 40, 40});
    // Holes start at 5, 15, 25 and 35 in both directions, giving 16 holes of 4 points each.
    for (int y = 5; y < 40; y += 10)
        for (int x = 5; x < 40; x += 10) region.subtract(Rect::from_size(x, y, 2, 2));
    EXPECT_GT(region.rects().size(), 8u);
    EXPECT_EQ(region.area(), 40 * 40 - 16 * 4);
    const auto in_grid = [](Point p) {
        // The remainder maps each hole onto the same cell: x = 15 gives 5 and is in a hole column,
        // x = 17 gives 7 and is not. Negative coordinates give remainders of zero or below, and
        // the range test rejects them anyway.
        const bool hole = p.x % 10 >= 5 && p.x % 10 < 7 && p.y % 10 >= 5 && p.y % 10 < 7;
        return p.x >= 0 && p.x < 40 && p.y >= 0 && p.y < 40 && !hole;
    };
    // The copy has to be taken before the move, since region is not to be relied on afterwards.
    const Region copy = region;
    Region moved = std::move(region);
    expect_region(copy, {-1, -1, 41, 41}, in_grid);
    expect_region(moved, {-1, -1, 41, 41}, in_grid);

    // This cell holds the one hole at 15 to 17, so 96 points remain, and a frame around one hole
    // needs no more than four rectangles.
    moved.intersect(Rect{10, 10, 20, 20});
    EXPECT_LE(moved.rects().size(), 4u);
    EXPECT_EQ(moved.area(), 100 - 4);
    expect_region(moved, {8, 8, 22, 22}, [&](Point p) {
        return in_grid(p) && p.x >= 10 && p.x < 20 && p.y >= 10 && p.y < 20;
    });
    // Uniting with the full square fills the holes and overlaps what is already held; an area of
    // exactly 1600 shows that nothing is counted twice.
    moved.unite(Rect{0, 0, 40, 40});
    EXPECT_EQ(moved.area(), 40 * 40);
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
    // The squares share the 2 by 2 block from 2 to 4, so the union has 28 points. The bounds still
    // span corners such as (5, 0) that the region does not hold.
    EXPECT_EQ(region.area(), 16 + 16 - 4);
    EXPECT_EQ(region.bounds(), (Rect{0, 0, 6, 6}));
}

TEST(Region, OffsetMovesEveryRectangle) {
    Region region(Rect{0, 0, 4, 4});
    region.subtract({1, 1, 3, 3});
    // The hole has to travel with the frame: its corner (1, 1) becomes (11, -1), which must still
    // be outside.
    region.offset(10, -2);
    EXPECT_EQ(region.bounds(), (Rect{10, -2, 14, 2}));
    EXPECT_FALSE(region.contains({11, -1}));
    EXPECT_TRUE(region.contains({10, -2}));
    EXPECT_EQ(region.area(), 12);
}

TEST(Region, EmptyRectanglesAreNotKept) {
    // The first rectangle has no width and the second has its right edge left of its left edge;
    // both count as empty.
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).empty());
    EXPECT_TRUE(Region(Rect{5, 5, 2, 9}).empty());
    Region region(Rect{0, 0, 3, 3});
    // The two rectangles touch at x = 3 but share no point, because the right edge is excluded.
    region.intersect({3, 0, 6, 3});
    EXPECT_TRUE(region.empty());
}

// Lets the predicates below spell their rectangles as braced lists in the call.
bool in(const Rect& r, Point p) {
    return r.contains(p);
}

TEST(Region, IntersectingWithARegionKeepsWhatBothHold) {
    Region frame(Rect{0, 0, 10, 10});
    frame.subtract({2, 2, 8, 8});
    Region bands(Rect{-5, 1, 15, 3});
    // The argument now has two separate rectangles and the frame several, so pieces must be
    // matched across both. This band meets the frame just at rows 8 and 9, as the hole swallows
    // rows 6 and 7.
    bands.unite({4, 6, 6, 20});
    frame.intersect(bands);
    expect_region(frame, {-6, -2, 16, 22}, [](Point p) {
        const bool in_frame = in({0, 0, 10, 10}, p) && !in({2, 2, 8, 8}, p);
        return in_frame && (in({-5, 1, 15, 3}, p) || in({4, 6, 6, 20}, p));
    });
}

TEST(Region, SymmetricDifferenceKeepsWhatOnlyOneHolds) {
    Region region(Rect{0, 0, 6, 6});
    region.symmetric_difference(Region(Rect{3, 3, 9, 9}));
    // The shared 3 by 3 block is lost from both squares, which is why 9 is taken off twice,
    // leaving 54.
    EXPECT_EQ(region.area(), 36 + 36 - 2 * 9);
    expect_region(region, {-1, -1, 10, 10}, [](Point p) {
        return in({0, 0, 6, 6}, p) != in({3, 3, 9, 9}, p);
    });
}

TEST(Region, CombiningARegionWithItself) {
    Region shape(Rect{0, 0, 6, 6});
    shape.subtract({2, 2, 4, 4});
    Region both = shape;
    // Here the argument is the object being changed, so the operation must not lose its input
    // while it writes its result.
    both.intersect(both);
    EXPECT_TRUE(both.same_shape(shape));
    Region all = shape;
    all.unite(all);
    EXPECT_TRUE(all.same_shape(shape));
    EXPECT_EQ(all.area(), shape.area());
    Region none = shape;
    none.subtract(none);
    EXPECT_TRUE(none.empty());
    Region neither = shape;
    neither.symmetric_difference(neither);
    EXPECT_TRUE(neither.empty());
}

TEST(Region, ShapeAndRectangleDoNotDependOnHowTheRegionIsCut) {
    Region halves(Rect{0, 0, 4, 8});
    halves.unite({4, 0, 8, 8});
    // Requiring two pieces keeps the next checks meaningful: is_rectangle and same_shape have to
    // judge the points covered, not the number of rectangles.
    EXPECT_EQ(halves.rects().size(), 2u);
    EXPECT_TRUE(halves.is_rectangle());
    EXPECT_TRUE(halves.same_shape(Region(Rect{0, 0, 8, 8})));
    EXPECT_FALSE(halves.same_shape(Region(Rect{0, 0, 8, 7})));

    Region corner(Rect{0, 0, 8, 8});
    corner.subtract({4, 4, 8, 8});
    EXPECT_FALSE(corner.is_rectangle());
    Region other_corner(Rect{0, 0, 8, 8});
    other_corner.subtract({0, 4, 4, 8});
    // Both shapes have area 48 and the same bounds, so same_shape cannot pass by comparing those
    // two alone.
    EXPECT_EQ(corner.area(), other_corner.area());
    EXPECT_FALSE(corner.same_shape(other_corner));
    // An empty region is not a rectangle, yet two empty regions have the same shape however they
    // were made.
    EXPECT_FALSE(Region().is_rectangle());
    EXPECT_TRUE(Region().same_shape(Region(Rect{3, 3, 3, 9})));
}

TEST(Region, OverlapsAnyPointOfARectangle) {
    Region frame(Rect{0, 0, 9, 9});
    frame.subtract({3, 3, 6, 6});
    // The rectangle fills the hole exactly, so it lies within the frame's bounds without touching
    // a held point.
    EXPECT_FALSE(frame.overlaps({3, 3, 6, 6}));
    // (5, 5) is in the hole, but (6, 5) belongs to the frame, and one shared point is enough.
    EXPECT_TRUE(frame.overlaps({5, 5, 7, 7}));
    EXPECT_FALSE(frame.overlaps({9, 0, 12, 9}));  // right edge is not in the region
    EXPECT_FALSE(frame.overlaps({0, 0, 0, 9}));
}

}  // namespace
