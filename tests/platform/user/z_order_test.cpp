// The z-order of top-level windows: the topmost band above the others, owned windows above
// their owners, and what the stylus finds where windows overlap.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT keep_place = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

class ZOrder : public ::testing::Test {
protected:
    ZOrder() {
        user_test::register_test_classes();
        a = user_test::create_top_level(0, 0, 100, 100);
        b = user_test::create_top_level(50, 50, 100, 100);
        c = user_test::create_top_level(80, 80, 100, 100, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
        d = user_test::create_top_level(300, 0, 100, 100);
    }

    static std::vector<HWND> order() {
        std::vector<HWND> windows;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            windows.push_back(w);
        return windows;
    }
    static bool topmost(HWND window) {
        return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }

    testing_support::PanelTest panel;
    HWND a, b, c, d;
};

TEST_F(ZOrder, NewWindowsGoOnTopOfTheirBand) {
    EXPECT_EQ(order(), (std::vector<HWND>{c, d, b, a}));
}

TEST_F(ZOrder, TopRaisesWithinTheBand) {
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, d, b}));
}

TEST_F(ZOrder, TopmostJoinsTheTopBandAndNotTopmostLeavesIt) {
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, d, b}));
    EXPECT_TRUE(topmost(a));

    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, d, b}));
    EXPECT_FALSE(topmost(a));
}

TEST_F(ZOrder, BottomTakesATopmostWindowOutOfItsBand) {
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{d, b, a, c}));
    EXPECT_FALSE(topmost(c));
}

TEST_F(ZOrder, AfterASiblingStaysInTheWindowsOwnBand) {
    SetWindowPos(a, d, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{c, d, a, b}));
    SetWindowPos(c, a, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{c, d, a, b}));
}

TEST_F(ZOrder, OwnedWindowsStayAboveTheirOwner) {
    const HWND owned = CreateWindowExW(0, user_test::test_class, u"", WS_POPUP | WS_VISIBLE, 0, 0,
                                       10, 10, a, NULL, NULL, NULL);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep_place);
    EXPECT_EQ(order(), (std::vector<HWND>{c, owned, a, d, b}));
}

TEST_F(ZOrder, WindowsOwnedByATopmostWindowAreTopmost) {
    const HWND owned =
        CreateWindowExW(0, user_test::test_class, u"", WS_POPUP, 0, 0, 10, 10, c, NULL, NULL, NULL);
    EXPECT_TRUE(topmost(owned));
    EXPECT_EQ(order().front(), owned);
}

TEST_F(ZOrder, TheStylusFindsTheHighestWindow) {
    EXPECT_EQ(WindowFromPoint(POINT{90, 90}), c);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), b);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), a);
    EXPECT_EQ(WindowFromPoint(POINT{700, 400}), GetDesktopWindow());
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{90, 90}), b);
}

TEST_F(ZOrder, RaisingAWindowRepaintsWhatWasCovered) {
    user_test::pump();
    ASSERT_EQ(user_test::screen_rgb(60, 60), user_test::on_screen(GetSysColor(COLOR_WINDOW)));
    const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    user_test::set_handler(
        [brush](HWND window, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
            if (message != WM_ERASEBKGND) return false;
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
            result = 1;
            return true;
        });

    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep_place);
    user_test::pump();

    EXPECT_EQ(user_test::screen_rgb(60, 60), user_test::on_screen(RGB(255, 0, 0)));
    DeleteObject(brush);
}

}  // namespace
