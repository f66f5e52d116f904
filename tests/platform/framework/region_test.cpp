// CRgn, and the clip regions and region fills of CDC.
#include <afxwin.h>

#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using user_test::on_screen;
using user_test::screen_rgb;

class Regions : public ::testing::Test {
protected:
    testing_support::PanelTest panel;
};

TEST_F(Regions, ARegionDeletesItsHandleWhenItGoes) {
    HRGN handle = nullptr;
    {
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(0, 0, 5, 5));
        handle = region;
        EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_REGION));
        EXPECT_EQ(CRgn::FromHandle(handle), &region);
        EXPECT_FALSE(region.CreateRectRgn(1, 1, 2, 2));  // it holds one already
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);

    CRgn kept;
    ASSERT_TRUE(kept.CreateRectRgn(0, 0, 3, 3));
    handle = static_cast<HRGN>(kept.Detach());
    EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_REGION));
    // A handle no object owns gets a temporary one that reaches the same region.
    CRgn* temporary = CRgn::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->PtInRegion(2, 2));
    EXPECT_FALSE(temporary->PtInRegion(3, 2));
    EXPECT_TRUE(::DeleteObject(handle));
}

TEST_F(Regions, CallsReachTheRegionsOfThePanel) {
    CRgn left;
    CRgn right;
    CRgn both;
    const CRect right_rect(4, 0, 12, 6);
    ASSERT_TRUE(left.CreateRectRgn(0, 0, 6, 6));
    ASSERT_TRUE(right.CreateRectRgnIndirect(&right_rect));
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));

    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(CPoint(1, 1)));
    EXPECT_FALSE(both.PtInRegion(5, 1));
    EXPECT_TRUE(both.PtInRegion(11, 5));
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 12, 6));
    const CRect middle(4, 0, 6, 6);
    EXPECT_FALSE(both.RectInRegion(&middle));

    EXPECT_EQ(both.CombineRgn(&left, &right, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, middle);
    EXPECT_EQ(both.OffsetRgn(CPoint(10, 20)), SIMPLEREGION);
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(14, 20, 16, 26));

    EXPECT_EQ(both.CopyRgn(&right), SIMPLEREGION);
    EXPECT_TRUE(both.EqualRgn(&right));
    EXPECT_FALSE(both.EqualRgn(&left));
    EXPECT_EQ(both.CombineRgn(&right, &right, RGN_DIFF), NULLREGION);
    EXPECT_EQ(both.OffsetRgn(1, 1), NULLREGION);

    CRgn never_made;
    EXPECT_EQ(never_made.CombineRgn(&left, &right, RGN_OR), ERROR);
    EXPECT_EQ(never_made.GetRgnBox(&box), ERROR);
}

TEST_F(Regions, AClipRegionLimitsWhatTheDcDraws) {
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memory, 20, 10));
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));

    CRgn clip;
    ASSERT_TRUE(clip.CreateRectRgn(5, 0, 10, 10));
    EXPECT_EQ(memory.SelectClipRgn(&clip), SIMPLEREGION);
    CBrush red(RGB(255, 0, 0));
    CRgn all;
    ASSERT_TRUE(all.CreateRectRgn(0, 0, 20, 10));
    EXPECT_TRUE(memory.FillRgn(&all, &red));
    EXPECT_EQ(memory.GetPixel(7, 5), RGB(255, 0, 0));

    EXPECT_EQ(memory.SelectClipRgn(NULL), SIMPLEREGION);
    EXPECT_EQ(memory.GetPixel(4, 5), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(10, 0), RGB(255, 255, 255));

    // Selecting a region as an object clips too.
    CRgn corner;
    ASSERT_TRUE(corner.CreateRectRgn(0, 0, 2, 2));
    EXPECT_EQ(memory.SelectObject(&corner), SIMPLEREGION);
    memory.FillSolidRect(0, 0, 20, 10, RGB(0, 0, 255));
    memory.SelectClipRgn(NULL);
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(memory.GetPixel(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(7, 5), RGB(255, 0, 0));
    memory.SelectObject(previous);
}

TEST_F(Regions, AClientDcClipsWithinTheWindow) {
    user_test::register_test_classes();
    const HWND window = user_test::create_top_level(100, 100, 200, 100);
    CWnd wnd;
    wnd.Attach(window);
    user_test::pump();
    {
        CClientDC dc(&wnd);
        CRgn clip;
        ASSERT_TRUE(clip.CreateRectRgn(-50, -50, 10, 10));
        EXPECT_EQ(dc.SelectClipRgn(&clip), SIMPLEREGION);
        dc.FillSolidRect(-100, -100, 400, 400, RGB(0, 255, 0));
    }
    EXPECT_EQ(screen_rgb(100, 100), on_screen(RGB(0, 255, 0)));
    EXPECT_EQ(screen_rgb(109, 109), on_screen(RGB(0, 255, 0)));
    EXPECT_NE(screen_rgb(110, 109), on_screen(RGB(0, 255, 0)));
    EXPECT_NE(screen_rgb(99, 99), on_screen(RGB(0, 255, 0)));
    wnd.Detach();
}

}  // namespace
