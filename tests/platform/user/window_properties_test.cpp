// What a window holds: its longs, text, relatives and places, and its procedure.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using user_test::message_log;

class WindowProperties : public ::testing::Test {
protected:
    WindowProperties() { user_test::register_test_classes(); }
    testing_support::PanelTest panel;
};

struct LongCase {
    const char* name;
    int index;
    LONG_PTR value;
};

class WindowLongs : public WindowProperties, public ::testing::WithParamInterface<LongCase> {};

TEST_P(WindowLongs, KeepWhatWasSetAndReturnThePreviousValue) {
    const LongCase& c = GetParam();
    WNDCLASSW extra{};
    extra.lpfnWndProc = user_test::logging_proc;
    extra.cbWndExtra = 2 * sizeof(LONG_PTR);
    extra.lpszClassName = u"WithExtraBytes";
    RegisterClassW(&extra);
    const HWND parent = user_test::create_top_level(0, 0, 50, 50);
    const HWND window =
        user_test::create_child(parent, 5, 0, 0, 10, 10, WS_CHILD, u"WithExtraBytes");
    const LONG_PTR before = GetWindowLongPtrW(window, c.index);

    EXPECT_EQ(SetWindowLongPtrW(window, c.index, c.value), before);
    EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.value);
}

const LongCase long_cases[] = {
    {"id", GWLP_ID, 42},
    {"user_data", GWLP_USERDATA, 0x12345678},
    {"first_extra_slot", 0, -7},
    {"second_extra_slot", sizeof(LONG_PTR), 99},
};

INSTANTIATE_TEST_SUITE_P(Longs, WindowLongs, ::testing::ValuesIn(long_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowProperties, ExtraBytesBeyondTheClassAreRefused) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    EXPECT_EQ(SetWindowLongPtrW(window, 0, 5), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 0), 0);
}

TEST_F(WindowProperties, StyleChangesAreAnnouncedBeforeAndAfter) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    message_log().clear();
    const LONG before = GetWindowLongW(window, GWL_STYLE);

    EXPECT_EQ(SetWindowLongW(window, GWL_STYLE, before | WS_BORDER), before);

    const auto changing = message_log().of(WM_STYLECHANGING);
    ASSERT_EQ(changing.size(), 1u);
    EXPECT_EQ(changing[0].wparam, static_cast<WPARAM>(GWL_STYLE));
    EXPECT_EQ(message_log().of(WM_STYLECHANGED).size(), 1u);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), before | WS_BORDER);
}

TEST_F(WindowProperties, TopLevelWindowsClipSiblingsAndOverlappedOnesHaveACaption) {
    const HWND overlapped = user_test::create_top_level(0, 0, 10, 10, WS_OVERLAPPED);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(overlapped, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_NE(style & WS_CLIPSIBLINGS, 0u);
}

TEST_F(WindowProperties, TextGoesThroughTheWindowProcedure) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    message_log().clear();

    EXPECT_TRUE(SetWindowTextW(window, u"Hello panel"));
    WCHAR buffer[64];
    EXPECT_EQ(GetWindowTextW(window, buffer, 64), 11);
    EXPECT_EQ(std::u16string(buffer), u"Hello panel");
    EXPECT_EQ(GetWindowTextLengthW(window), 11);

    EXPECT_EQ(message_log().of(WM_SETTEXT).size(), 1u);
    EXPECT_EQ(message_log().of(WM_GETTEXT).size(), 1u);
    EXPECT_EQ(message_log().of(WM_GETTEXTLENGTH).size(), 1u);
}

TEST_F(WindowProperties, TextIsCutToTheBufferWithItsTerminator) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    SetWindowTextW(window, u"abcdef");
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};

    EXPECT_EQ(GetWindowTextW(window, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
}

TEST_F(WindowProperties, CreationTitleIsTheWindowText) {
    const HWND window = CreateWindowExW(0, user_test::test_class, u"Title", WS_POPUP, 0, 0, 1, 1,
                                        NULL, NULL, NULL, NULL);
    WCHAR buffer[16];
    GetWindowTextW(window, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"Title");
}

TEST_F(WindowProperties, ChildrenAreFoundByTheirIds) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100);
    const HWND first = user_test::create_child(parent, 100, 0, 0, 10, 10);
    const HWND second = user_test::create_child(parent, 200, 0, 0, 10, 10);

    EXPECT_EQ(GetDlgItem(parent, 200), second);
    EXPECT_EQ(GetDlgItem(parent, 300), nullptr);
    EXPECT_EQ(GetDlgCtrlID(first), 100);
    EXPECT_EQ(GetParent(first), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    EXPECT_TRUE(IsChild(parent, second));
    EXPECT_FALSE(IsChild(second, parent));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
}

TEST_F(WindowProperties, DesktopCoversTheScreenOfTheProfile) {
    platform::Profile profile = platform::default_profile();
    profile.display.width = 480;
    profile.display.height = 272;
    testing_support::PanelTest small(profile);

    RECT rect;
    EXPECT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
    EXPECT_EQ(rect.right, 480);
    EXPECT_EQ(rect.bottom, 272);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 272);
    EXPECT_TRUE(IsWindowVisible(GetDesktopWindow()));
}

TEST_F(WindowProperties, CaptionAndFrameSurroundTheClientArea) {
    const HWND window = user_test::create_top_level(100, 50, 200, 150, WS_POPUP | WS_CAPTION);
    const HWND child = user_test::create_child(window, 1, 10, 20, 30, 40);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200 - 2 * frame);
    EXPECT_EQ(client.bottom, 150 - 2 * frame - caption);
    RECT child_rect;
    GetWindowRect(child, &child_rect);
    EXPECT_EQ(child_rect.left, 100 + frame + 10);
    EXPECT_EQ(child_rect.top, 50 + frame + caption + 20);

    POINT point{0, 0};
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, child_rect.left);
    ScreenToClient(window, &point);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    POINT points[2] = {{1, 2}, {3, 4}};
    MapWindowPoints(child, window, points, 2);
    EXPECT_EQ(points[1].x, 13);
    EXPECT_EQ(points[1].y, 24);
}

// A frame given by a later style change moves the client area and the children with it, also
// when both were asked for before the change.
TEST_F(WindowProperties, StyleChangesMoveTheClientAreaAndTheChildren) {
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct StyleCase {
        int index;
        LONG_PTR value;
        int left, top;  // of the client area within the window
    };
    const StyleCase cases[] = {
        {GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CAPTION, frame, frame + caption},
        {GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER, 1, 1},
        {GWL_EXSTYLE, WS_EX_CLIENTEDGE, 3, 3},
        {GWL_STYLE, WS_POPUP | WS_VISIBLE, 2, 2},
        {GWL_EXSTYLE, 0, 0, 0}};
    const HWND window = user_test::create_top_level(100, 50, 200, 150);
    const HWND child = user_test::create_child(window, 1, 10, 20, 30, 40);
    for (const StyleCase& c : cases) {
        RECT asked_before;
        ASSERT_TRUE(GetClientRect(window, &asked_before));
        ASSERT_TRUE(GetWindowRect(child, &asked_before));
        SetWindowLongW(window, c.index, c.value);

        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 200 - 2 * c.left) << c.value;
        EXPECT_EQ(client.bottom, 150 - c.top - c.left) << c.value;
        RECT child_rect;
        GetWindowRect(child, &child_rect);
        EXPECT_EQ(child_rect.left, 100 + c.left + 10) << c.value;
        EXPECT_EQ(child_rect.top, 50 + c.top + 20) << c.value;
    }
}

LRESULT CALLBACK counting_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
WNDPROC original_proc = nullptr;
int subclass_calls = 0;

LRESULT CALLBACK counting_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ++subclass_calls;
    if (message == WM_SETTEXT) lparam = reinterpret_cast<LPARAM>(u"changed");
    return CallWindowProcW(original_proc, window, message, wparam, lparam);
}

TEST_F(WindowProperties, SubclassingReplacesTheProcedureAndCallsTheOriginal) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    subclass_calls = 0;
    original_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_subclass)));
    EXPECT_EQ(original_proc, &user_test::logging_proc);
    message_log().clear();

    SetWindowTextW(window, u"asked");

    EXPECT_EQ(subclass_calls, 1);
    ASSERT_EQ(message_log().of(WM_SETTEXT).size(), 1u);
    WCHAR buffer[16];
    GetWindowTextW(window, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"changed");
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&counting_subclass));
}

TEST_F(WindowProperties, IconsAreKeptBySize) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    const auto big = reinterpret_cast<HICON>(0x1234);
    const auto small = reinterpret_cast<HICON>(0x5678);

    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
}

TEST_F(WindowProperties, DisablingAWindowTakesItsFocusAway) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100);
    const HWND child = user_test::create_child(parent, 1, 0, 0, 10, 10);
    SetFocus(child);
    message_log().clear();

    EXPECT_FALSE(EnableWindow(child, FALSE));

    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(message_log().only({WM_KILLFOCUS, WM_ENABLE}),
              (std::vector<std::pair<HWND, UINT>>{{child, WM_KILLFOCUS}, {child, WM_ENABLE}}));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
}

TEST_F(WindowProperties, VisibilityNeedsEveryAncestor) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100, WS_POPUP);
    const HWND child = user_test::create_child(parent, 1, 0, 0, 10, 10);

    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(parent));
}

TEST_F(WindowProperties, ShowingATopLevelWindowIsTraced) {
    const HWND window = CreateWindowExW(WS_EX_TOPMOST, user_test::test_class, u"Shown", WS_POPUP,
                                        20, 30, 40, 50, NULL, NULL, NULL, NULL);
    EXPECT_TRUE(panel.events("window").empty());

    ShowWindow(window, SW_SHOW);

    const auto events = panel.events("window");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (platform::trace::Event{{"event", "window"},
                                                 {"title", "Shown"},
                                                 {"x", 20},
                                                 {"y", 30},
                                                 {"width", 40},
                                                 {"height", 50},
                                                 {"topmost", true}}));
}

}  // namespace
