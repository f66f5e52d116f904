// Painting straight into the screen: update regions, erasing, window DCs and what a window
// leaves uncovered.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using user_test::message_log;
using user_test::on_screen;
using user_test::screen_rgb;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

class Painting : public ::testing::Test {
protected:
    Painting() { user_test::register_test_classes(); }

    // Windows of this test paint their whole update region in the colour of their next paint,
    // and remember what they were asked to paint.
    void paint_in_turns(std::vector<COLORREF> colors) {
        m_colors = std::move(colors);
        user_test::set_handler([this](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != WM_PAINT) return false;
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            m_painted.push_back(paint.rcPaint);
            const HBRUSH brush = CreateSolidBrush(m_colors[std::min(m_turn, m_colors.size() - 1)]);
            ++m_turn;
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            result = 0;
            return true;
        });
    }

    testing_support::PanelTest panel;
    std::vector<COLORREF> m_colors;
    std::size_t m_turn = 0;
    std::vector<RECT> m_painted;
};

TEST_F(Painting, DesktopIsPaintedInItsColour) {
    user_test::pump();
    EXPECT_EQ(screen_rgb(5, 5), on_screen(GetSysColor(COLOR_BACKGROUND)));
    EXPECT_EQ(screen_rgb(799, 479), on_screen(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(Painting, ClassBrushFillsTheBackgroundAndTheFrameSurroundsIt) {
    const HWND window =
        user_test::create_top_level(100, 100, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    user_test::pump();

    RECT client;
    GetClientRect(window, &client);
    POINT inside{client.right / 2, client.bottom / 2};
    ClientToScreen(window, &inside);
    EXPECT_EQ(screen_rgb(inside.x, inside.y), on_screen(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(screen_rgb(100, 100), on_screen(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(screen_rgb(290, 100 + GetSystemMetrics(SM_CXDLGFRAME) + 1),
              on_screen(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(screen_rgb(99, 99), on_screen(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(Painting, WindowUncoveredByAnotherRepaintsOnlyThatPart) {
    paint_in_turns({green, blue, red});
    const HWND below = user_test::create_top_level(0, 0, 200, 200);
    const HWND above = user_test::create_top_level(50, 60, 40, 30);
    user_test::pump();
    ASSERT_EQ(screen_rgb(60, 70), on_screen(blue));
    m_painted.clear();

    ShowWindow(above, SW_HIDE);

    RECT update;
    EXPECT_TRUE(GetUpdateRect(below, &update, FALSE));
    EXPECT_EQ((std::vector<LONG>{update.left, update.top, update.right, update.bottom}),
              (std::vector<LONG>{50, 60, 90, 90}));
    user_test::pump();
    ASSERT_EQ(m_painted.size(), 1u);
    EXPECT_EQ(screen_rgb(60, 70), on_screen(red));
    EXPECT_EQ(screen_rgb(10, 10), on_screen(green));
    EXPECT_EQ(screen_rgb(89, 89), on_screen(red));
    EXPECT_EQ(screen_rgb(90, 90), on_screen(green));
}

TEST_F(Painting, MovedWindowLeavesTheDesktopToRepaintWhereItWas) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    user_test::pump();
    ASSERT_EQ(screen_rgb(10, 10), on_screen(GetSysColor(COLOR_WINDOW)));

    MoveWindow(window, 300, 0, 100, 100, TRUE);
    user_test::pump();

    EXPECT_EQ(screen_rgb(10, 10), on_screen(GetSysColor(COLOR_BACKGROUND)));
    EXPECT_EQ(screen_rgb(310, 10), on_screen(GetSysColor(COLOR_WINDOW)));
}

TEST_F(Painting, EraseIsSentFromBeginPaintOnlyWhenAsked) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    user_test::pump();
    message_log().clear();

    InvalidateRect(window, NULL, FALSE);
    user_test::pump();
    EXPECT_EQ(message_log().only({WM_PAINT, WM_ERASEBKGND}),
              (std::vector<std::pair<HWND, UINT>>{{window, WM_PAINT}}));

    message_log().clear();
    InvalidateRect(window, NULL, TRUE);
    user_test::pump();
    EXPECT_EQ(message_log().only({WM_PAINT, WM_ERASEBKGND}),
              (std::vector<std::pair<HWND, UINT>>{{window, WM_PAINT}, {window, WM_ERASEBKGND}}));
}

TEST_F(Painting, BeginPaintTellsWhetherTheBackgroundIsStillToBeErased) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    user_test::pump();
    std::vector<BOOL> erase_left;
    user_test::set_handler([&](HWND self, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_ERASEBKGND) {
            result = 0;
            return true;
        }
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        BeginPaint(self, &paint);
        erase_left.push_back(paint.fErase);
        EndPaint(self, &paint);
        result = 0;
        return true;
    });

    InvalidateRect(window, NULL, TRUE);
    user_test::pump();
    InvalidateRect(window, NULL, FALSE);
    user_test::pump();

    EXPECT_EQ(erase_left, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST_F(Painting, ValidatedWindowsHaveNothingToPaintAndUpdateWindowPaintsAtOnce) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    user_test::pump();
    RECT part{10, 10, 20, 20};
    InvalidateRect(window, &part, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    ValidateRect(window, NULL);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

    InvalidateRect(window, &part, TRUE);
    message_log().clear();
    UpdateWindow(window);

    EXPECT_EQ(message_log().of(WM_PAINT).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(message_log().of(WM_PAINT).size(), 1u);
}

TEST_F(Painting, ParentPaintsUnderItsChildrenUnlessItClipsThem) {
    const HWND plain = user_test::create_top_level(0, 0, 100, 100);
    const HWND clipping =
        user_test::create_top_level(200, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    const HWND plain_child = user_test::create_child(plain, 1, 10, 10, 20, 20);
    const HWND clipped_child = user_test::create_child(clipping, 1, 10, 10, 20, 20);
    user_test::pump();

    InvalidateRect(plain, NULL, TRUE);
    InvalidateRect(clipping, NULL, TRUE);

    RECT update;
    EXPECT_TRUE(GetUpdateRect(plain_child, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(clipped_child, &update, FALSE));
    // The clipping parent's own DC leaves its child alone.
    const HDC dc = GetDC(clipping);
    RECT all{0, 0, 100, 100};
    const HBRUSH brush = CreateSolidBrush(blue);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(clipping, dc);
    EXPECT_EQ(screen_rgb(215, 15), on_screen(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(screen_rgb(205, 5), on_screen(blue));
}

TEST_F(Painting, WindowDcDrawsOnlyWhereTheWindowCanBeSeen) {
    const HWND below = user_test::create_top_level(0, 0, 200, 200);
    user_test::create_top_level(50, 50, 50, 50);
    user_test::pump();

    const HDC dc = GetDC(below);
    RECT all{0, 0, 200, 200};
    const HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(below, dc), 1);
    EXPECT_EQ(ReleaseDC(below, dc), 0);

    EXPECT_EQ(screen_rgb(10, 10), on_screen(red));
    EXPECT_EQ(screen_rgb(60, 60), on_screen(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(screen_rgb(210, 10), on_screen(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(Painting, ScreenDcDrawsOverEveryWindow) {
    user_test::create_top_level(0, 0, 100, 100);
    user_test::pump();

    const HDC dc = GetDC(NULL);
    RECT part{0, 0, 20, 20};
    const HBRUSH brush = CreateSolidBrush(green);
    FillRect(dc, &part, brush);
    DeleteObject(brush);
    ReleaseDC(NULL, dc);

    EXPECT_EQ(screen_rgb(5, 5), on_screen(green));
}

// What a window's DC may draw on is worked out once and kept; each change of the tree below must
// make it be worked out again. The window below fills its whole client area in red through a
// DC after the change, one having been taken before it, and red must reach exactly where it
// can then be seen.
struct TreeChange {
    // Builds more of the tree before the first paint, when set.
    void (*before)(HWND below);
    const char* name;
    // Makes the change; gets the window below and the one over its corner.
    void (*change)(HWND below, HWND over);
    // Whether the over window is shown at first, and whether the window below clips its
    // children.
    bool over_shown;
    bool below_clips_children;
    // Whether red reaches the over window's first place, (60, 60).
    bool red_at_first_place;
    // Whether red reaches (150, 150), where the moved window goes.
    bool red_at_new_place;
};

class VisiblePartsAfterChange : public ::testing::TestWithParam<TreeChange> {
protected:
    VisiblePartsAfterChange() { user_test::register_test_classes(); }
    testing_support::PanelTest panel;
};

TEST_P(VisiblePartsAfterChange, DcDrawsWhereTheWindowCanNowBeSeen) {
    const TreeChange& change = GetParam();
    const HWND below = user_test::create_top_level(
        0, 0, 200, 200,
        WS_POPUP | WS_VISIBLE | (change.below_clips_children ? WS_CLIPCHILDREN : 0));
    const HWND over = user_test::create_top_level(
        50, 50, 50, 50, change.over_shown ? WS_POPUP | WS_VISIBLE : WS_POPUP);
    if (change.before) change.before(below);
    user_test::pump();
    ReleaseDC(below, GetDC(below));

    change.change(below, over);
    user_test::pump();
    const HDC dc = GetDC(below);
    RECT all{0, 0, 200, 200};
    const HBRUSH brush = CreateSolidBrush(red);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(below, dc);

    EXPECT_EQ(screen_rgb(10, 10), on_screen(red));
    EXPECT_EQ(screen_rgb(60, 60) == on_screen(red), change.red_at_first_place);
    EXPECT_EQ(screen_rgb(150, 150) == on_screen(red), change.red_at_new_place);
}

INSTANTIATE_TEST_SUITE_P(
    Painting, VisiblePartsAfterChange,
    ::testing::Values(
        TreeChange{nullptr, "Moved",
                   [](HWND, HWND over) { MoveWindow(over, 140, 140, 50, 50, TRUE); }, true, false,
                   true, false},
        TreeChange{nullptr, "Hidden", [](HWND, HWND over) { ShowWindow(over, SW_HIDE); }, true,
                   false, true, true},
        TreeChange{nullptr, "Shown", [](HWND, HWND over) { ShowWindow(over, SW_SHOWNA); }, false,
                   false, false, true},
        TreeChange{nullptr, "Destroyed", [](HWND, HWND over) { DestroyWindow(over); }, true, false,
                   true, true},
        TreeChange{nullptr, "BelowRaised",
                   [](HWND below, HWND) {
                       SetWindowPos(below, HWND_TOP, 0, 0, 0, 0,
                                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                   },
                   true, false, true, true},
        TreeChange{nullptr, "ChildCreated",
                   [](HWND below, HWND) { user_test::create_child(below, 1, 140, 140, 20, 20); },
                   true, true, false, false},
        TreeChange{[](HWND below) { user_test::create_child(below, 1, 140, 140, 20, 20); },
                   "ChildDestroyed", [](HWND below, HWND) { DestroyWindow(GetDlgItem(below, 1)); },
                   true, true, false, true},
        TreeChange{nullptr, "ChildClipped",
                   [](HWND below, HWND) {
                       user_test::create_child(below, 1, 140, 140, 20, 20);
                       SetWindowLongW(below, GWL_STYLE,
                                      GetWindowLongW(below, GWL_STYLE) | WS_CLIPCHILDREN);
                   },
                   true, false, false, false}),
    [](const ::testing::TestParamInfo<TreeChange>& info) { return std::string(info.param.name); });

}  // namespace
