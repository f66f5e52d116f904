// Creating and destroying windows: the messages they get, their handles, their classes.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using user_test::message_log;
using Sequence = std::vector<std::pair<HWND, UINT>>;

class WindowLifetime : public ::testing::Test {
protected:
    WindowLifetime() { user_test::register_test_classes(); }
    testing_support::PanelTest panel;
};

TEST_F(WindowLifetime, HiddenChildHearsOfItsCreationSizeAndPlace) {
    const HWND parent = user_test::create_top_level(10, 10, 200, 100, WS_POPUP);
    message_log().clear();

    const HWND child = user_test::create_child(parent, 7, 5, 6, 30, 20, WS_CHILD);

    ASSERT_NE(child, nullptr);
    const auto& entries = message_log().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].message, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(entries[1].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(entries[2], (user_test::Logged{child, WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20)}));
    EXPECT_EQ(entries[3], (user_test::Logged{child, WM_MOVE, 0, MAKELPARAM(5, 6)}));
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(entries[1].lparam);
    EXPECT_NE(create, nullptr);
}

TEST_F(WindowLifetime, VisibleTopLevelWindowIsShownActivatedAndFocused) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);

    EXPECT_EQ(message_log().only({WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                  WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}),
              (Sequence{{window, WM_NCCREATE},
                        {window, WM_CREATE},
                        {window, WM_SHOWWINDOW},
                        {window, WM_WINDOWPOSCHANGING},
                        {window, WM_ACTIVATE},
                        {window, WM_SETFOCUS},
                        {window, WM_WINDOWPOSCHANGED}}));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowLifetime, UnknownClassOrMissingParentCreatesNothing) {
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL),
              nullptr);
    EXPECT_EQ(user_test::create_child(NULL, 1, 0, 0, 1, 1), nullptr);
}

TEST_F(WindowLifetime, ClassNamesIgnoreCaseAndRegisterOnce) {
    WNDCLASSW again{};
    again.lpfnWndProc = user_test::logging_proc;
    again.lpszClassName = u"vantreltestwindow";
    EXPECT_EQ(RegisterClassW(&again), 0);
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(NULL, u"VANTRELTESTWINDOW", &info));
    EXPECT_EQ(info.lpfnWndProc, &user_test::logging_proc);
    EXPECT_TRUE(GetClassInfoW(NULL, WC_BUTTON, &info));
    EXPECT_NE(info.style & CS_DBLCLKS, 0u);
}

TEST_F(WindowLifetime, ClassInUseCannotBeUnregistered) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    EXPECT_FALSE(UnregisterClassW(user_test::test_class, NULL));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(user_test::test_class, NULL));
    EXPECT_FALSE(UnregisterClassW(WC_BUTTON, NULL));
}

TEST_F(WindowLifetime, DestroyReachesTheParentThenEachChildAndEndsWithTheParent) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100);
    const HWND first = user_test::create_child(parent, 1, 0, 0, 10, 10);
    const HWND second = user_test::create_child(parent, 2, 20, 0, 10, 10);
    const HWND grandchild = user_test::create_child(first, 3, 0, 0, 5, 5);
    message_log().clear();

    EXPECT_TRUE(DestroyWindow(parent));

    EXPECT_EQ(message_log().only({WM_DESTROY, WM_NCDESTROY}), (Sequence{{parent, WM_DESTROY},
                                                                        {first, WM_DESTROY},
                                                                        {grandchild, WM_DESTROY},
                                                                        {grandchild, WM_NCDESTROY},
                                                                        {first, WM_NCDESTROY},
                                                                        {second, WM_DESTROY},
                                                                        {second, WM_NCDESTROY},
                                                                        {parent, WM_NCDESTROY}}));
    for (HWND window : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowLifetime, OwnedWindowsGoBeforeTheirOwner) {
    const HWND owner = user_test::create_top_level(0, 0, 100, 100);
    const HWND owned = CreateWindowExW(0, user_test::test_class, u"", WS_POPUP, 0, 0, 10, 10, owner,
                                       NULL, NULL, NULL);
    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    message_log().clear();

    DestroyWindow(owner);

    EXPECT_EQ(message_log().only({WM_DESTROY, WM_NCDESTROY}), (Sequence{{owned, WM_DESTROY},
                                                                        {owned, WM_NCDESTROY},
                                                                        {owner, WM_DESTROY},
                                                                        {owner, WM_NCDESTROY}}));
}

TEST_F(WindowLifetime, HandlesAreNeverReused) {
    const HWND first = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    DestroyWindow(first);
    const HWND second = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);

    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_EQ(SendMessageW(first, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(first, WM_USER, 0, 0));
}

TEST_F(WindowLifetime, CreateRefusedByTheWindowIsUndone) {
    user_test::set_handler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CREATE) return false;
        result = -1;
        return true;
    });

    EXPECT_EQ(user_test::create_top_level(0, 0, 10, 10), nullptr);

    const auto sequence = message_log().only({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    ASSERT_EQ(sequence.size(), 3u);
    EXPECT_EQ(sequence[1].second, static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(IsWindow(sequence[0].first));
}

TEST_F(WindowLifetime, NonClientCreateRefusedGetsOnlyItsNonClientEnd) {
    user_test::set_handler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_NCCREATE) return false;
        result = FALSE;
        return true;
    });

    EXPECT_EQ(user_test::create_top_level(0, 0, 10, 10), nullptr);

    const auto sequence = message_log().only({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    ASSERT_EQ(sequence.size(), 2u);
    EXPECT_EQ(sequence[1].second, static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowLifetime, WindowDestroyingItselfInItsOwnHandlerLeavesNoHandleBehind) {
    const HWND window = user_test::create_top_level(0, 0, 50, 50);
    user_test::set_handler([](HWND self, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_USER) DestroyWindow(self);
        return false;
    });
    PostMessageW(window, WM_USER, 0, 0);
    PostMessageW(window, WM_USER + 1, 0, 0);

    user_test::pump();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(message_log().of(WM_USER + 1).empty());
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowLifetime, WindowDestroyedWhileHoldingTheCaptureLosesItFirst) {
    const HWND window = user_test::create_top_level(0, 0, 50, 50);
    SetCapture(window);
    message_log().clear();

    DestroyWindow(window);

    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(message_log().only({WM_CAPTURECHANGED, WM_DESTROY}),
              (Sequence{{window, WM_CAPTURECHANGED}, {window, WM_DESTROY}}));
}

TEST_F(WindowLifetime, ChildDestroyedWhileHoldingTheCaptureAndFocusLeavesNeither) {
    const HWND parent = user_test::create_top_level(0, 0, 50, 50);
    const HWND child = user_test::create_child(parent, 1, 0, 0, 10, 10);
    SetFocus(child);
    SetCapture(child);

    DestroyWindow(child);

    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

}  // namespace
