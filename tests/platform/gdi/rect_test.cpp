// The rectangle helpers of the facade need no panel.
#include <wingdi.h>

#include <gtest/gtest.h>

namespace {

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct PairCase {
    RECT a;
    RECT b;
    RECT intersection;
    BOOL intersects;
    RECT united;
};

class RectPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(RectPairTest, IntersectAndUnion) {
    const PairCase& c = GetParam();
    RECT out{9, 9, 9, 9};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(same(out, c.intersection));
    EXPECT_EQ(UnionRect(&out, &c.a, &c.b), IsRectEmpty(&c.united) ? FALSE : TRUE);
    EXPECT_TRUE(same(out, c.united));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pairs, RectPairTest, testing::Values(
    PairCase{{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
    PairCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}},
    PairCase{{-5, -5, 5, 5}, {-2, -8, 2, 8}, {-2, -5, 2, 5}, TRUE, {-5, -8, 5, 8}},
    PairCase{{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}},
    PairCase{{4, 4, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}}));
// clang-format on

TEST(Rect, SetOffsetInflateCopyEqual) {
    RECT r;
    EXPECT_EQ(SetRect(&r, 1, 2, 3, 4), TRUE);
    EXPECT_TRUE(same(r, {1, 2, 3, 4}));
    EXPECT_EQ(OffsetRect(&r, -5, 10), TRUE);
    EXPECT_TRUE(same(r, {-4, 12, -2, 14}));
    EXPECT_EQ(InflateRect(&r, 2, -1), TRUE);
    EXPECT_TRUE(same(r, {-6, 13, 0, 13}));
    EXPECT_EQ(IsRectEmpty(&r), TRUE);
    RECT copy;
    EXPECT_EQ(CopyRect(&copy, &r), TRUE);
    EXPECT_EQ(EqualRect(&copy, &r), TRUE);
    copy.right = 1;
    EXPECT_EQ(EqualRect(&copy, &r), FALSE);
    EXPECT_EQ(SetRectEmpty(&r), TRUE);
    EXPECT_TRUE(same(r, {0, 0, 0, 0}));
    EXPECT_EQ(SetRect(nullptr, 0, 0, 1, 1), FALSE);
    EXPECT_EQ(IsRectEmpty(nullptr), TRUE);
}

TEST(Rect, PtInRectExcludesRightAndBottom) {
    const RECT r{0, 0, 10, 5};
    EXPECT_EQ(PtInRect(&r, {0, 0}), TRUE);
    EXPECT_EQ(PtInRect(&r, {9, 4}), TRUE);
    EXPECT_EQ(PtInRect(&r, {10, 4}), FALSE);
    EXPECT_EQ(PtInRect(&r, {9, 5}), FALSE);
    EXPECT_EQ(PtInRect(&r, {-1, 2}), FALSE);
    EXPECT_EQ(PtInRect(nullptr, {1, 1}), FALSE);
}

}  // namespace
