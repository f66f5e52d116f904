// SetWindowPos: what WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry, and when the second
// one is sent at all.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using user_test::message_log;

struct Place {
    int x, y, cx, cy;
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.x << "," << place.y << " " << place.cx << "x" << place.cy;
}

// The places each message carried for one window.
struct Heard {
    std::vector<Place> changing;
    std::vector<Place> changed;
};

class WindowPosition : public ::testing::Test {
protected:
    WindowPosition() {
        user_test::register_test_classes();
        window = user_test::create_top_level(10, 10, 50, 50);
    }

    // Listens to the window from now on.
    void listen(HWND listened) {
        heard = {};
        message_log().clear();
        user_test::set_handler(
            [this, listened](HWND to, UINT message, WPARAM, LPARAM lparam, LRESULT&) {
                const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
                if (to == listened && message == WM_WINDOWPOSCHANGING)
                    heard.changing.push_back({pos->x, pos->y, pos->cx, pos->cy});
                if (to == listened && message == WM_WINDOWPOSCHANGED)
                    heard.changed.push_back({pos->x, pos->y, pos->cx, pos->cy});
                return false;
            });
    }

    testing_support::PanelTest panel;
    HWND window = nullptr;
    Heard heard;
};

struct PositionCase {
    const char* name;
    HWND after;
    Place asked;
    UINT flags;
    Place changing;                // as WM_WINDOWPOSCHANGING carries it
    std::optional<Place> changed;  // as WM_WINDOWPOSCHANGED carries it, when it comes
};

void PrintTo(const PositionCase& c, std::ostream* out) {
    *out << c.name;
}

class SetWindowPosition : public WindowPosition,
                          public ::testing::WithParamInterface<PositionCase> {};

// On Windows WM_WINDOWPOSCHANGING carries the caller's values, a size that is used passed as at
// least 0 and the values SWP_NOMOVE or SWP_NOSIZE leave out unchanged; WM_WINDOWPOSCHANGED
// carries where the window now is, and comes only when something changed.
TEST_P(SetWindowPosition, TellsTheRequestAndThenThePlace) {
    const PositionCase& c = GetParam();
    listen(window);

    EXPECT_TRUE(
        SetWindowPos(window, c.after, c.asked.x, c.asked.y, c.asked.cx, c.asked.cy, c.flags));

    EXPECT_EQ(heard.changing, std::vector<Place>{c.changing});
    EXPECT_EQ(heard.changed, c.changed ? std::vector<Place>{*c.changed} : std::vector<Place>{});
    if (!c.changed) {
        EXPECT_TRUE(message_log().only({WM_MOVE, WM_SIZE}).empty());
    }
    RECT rect;
    GetWindowRect(window, &rect);
    const Place now = c.changed.value_or(Place{10, 10, 50, 50});
    EXPECT_EQ((Place{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}), now);
}

constexpr UINT in_place = SWP_NOZORDER | SWP_NOACTIVATE;

const PositionCase position_cases[] = {
    {"NothingChanges", nullptr, {10, 10, 50, 50}, in_place, {10, 10, 50, 50}, std::nullopt},
    {"ShowingAShownWindow",
     nullptr,
     {10, 10, 50, 50},
     in_place | SWP_SHOWWINDOW,
     {10, 10, 50, 50},
     std::nullopt},
    {"NeitherMovedNorSized",
     nullptr,
     {3, 4, 60, 70},
     in_place | SWP_NOMOVE | SWP_NOSIZE,
     {3, 4, 60, 70},
     std::nullopt},
    {"FrameChangedIsAChange",
     nullptr,
     {10, 10, 50, 50},
     in_place | SWP_FRAMECHANGED,
     {10, 10, 50, 50},
     Place{10, 10, 50, 50}},
    {"NegativeSizeIsZero",
     nullptr,
     {10, 10, -5, -7},
     in_place,
     {10, 10, 0, 0},
     Place{10, 10, 0, 0}},
    // The system's call on the setup dialog: topmost, moved, its size kept.
    {"TopmostWithoutSize",
     HWND_TOPMOST,
     {0, 0, 1, 1},
     SWP_NOSIZE,
     {0, 0, 1, 1},
     Place{0, 0, 50, 50}},
    {"SizedWithoutMoving",
     nullptr,
     {3, 4, 60, 70},
     SWP_NOZORDER | SWP_NOMOVE,
     {3, 4, 60, 70},
     Place{10, 10, 60, 70}},
    {"UnusedNegativeSizeIsPassedAsGiven",
     nullptr,
     {5, 6, -5, -5},
     in_place | SWP_NOSIZE,
     {5, 6, -5, -5},
     Place{5, 6, 50, 50}},
};

INSTANTIATE_TEST_SUITE_P(Calls, SetWindowPosition, ::testing::ValuesIn(position_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Activating a window below another raises it, which is a change; activating the active window
// at the top changes nothing.
TEST_F(WindowPosition, ActivationThatRaisesTheWindowIsAChange) {
    const HWND above = user_test::create_top_level(100, 10, 50, 50);
    ASSERT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), above);
    listen(window);

    SetWindowPos(window, nullptr, 10, 10, 50, 50, SWP_NOZORDER);

    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), window);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(heard.changed, (std::vector<Place>{{10, 10, 50, 50}}));

    listen(window);
    SetWindowPos(window, nullptr, 10, 10, 50, 50, SWP_NOZORDER);
    EXPECT_EQ(heard.changing.size(), 1u);
    EXPECT_TRUE(heard.changed.empty());
}

// A window's place on the screen follows every move of an ancestor, however often it was asked
// for before: its rectangle, its client origin and where its DC draws.
TEST_F(WindowPosition, DescendantsFollowEachMoveOfAnAncestor) {
    const HWND child = user_test::create_child(window, 1, 5, 6, 30, 30);
    const HWND grandchild = user_test::create_child(child, 2, 2, 3, 10, 10);
    struct Move {
        HWND moved;
        int x, y;
        POINT grandchild_at;
    };
    const Move moves[] = {{window, 100, 60, {107, 69}},
                          {child, 0, 0, {102, 63}},
                          {window, 20, 30, {22, 33}},
                          {grandchild, 7, 8, {27, 38}}};
    for (const Move& move : moves) {
        RECT asked_before;
        ASSERT_TRUE(GetWindowRect(grandchild, &asked_before));
        SetWindowPos(move.moved, nullptr, move.x, move.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

        RECT rect;
        GetWindowRect(grandchild, &rect);
        EXPECT_EQ(rect.left, move.grandchild_at.x);
        EXPECT_EQ(rect.top, move.grandchild_at.y);
        EXPECT_EQ(rect.right - rect.left, 10);
        POINT origin{0, 0};
        ClientToScreen(grandchild, &origin);
        EXPECT_EQ(origin.x, move.grandchild_at.x);
        EXPECT_EQ(origin.y, move.grandchild_at.y);

        const HDC dc = GetDC(grandchild);
        PatBlt(dc, 0, 0, 1, 1, WHITENESS);
        ReleaseDC(grandchild, dc);
        const HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetPixel(screen, move.grandchild_at.x, move.grandchild_at.y), RGB(255, 255, 255));
        ReleaseDC(nullptr, screen);
    }
}

}  // namespace
