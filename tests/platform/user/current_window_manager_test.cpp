// Window procedures find the window manager of the panel made current, through nested panels.
#include <windows.h>

#include "platform/user/current_window_manager.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

HWND create_check_box() {
    return CreateWindowExW(0, WC_BUTTON, u"Box", WS_POPUP | BS_AUTOCHECKBOX, 0, 0, 60, 20, NULL,
                           NULL, NULL, NULL);
}

TEST(CurrentWindowManager, FollowsThePanelMadeCurrentAndComesBackWithTheOuterOne) {
    testing_support::PanelTest outer;
    const HWND outer_box = create_check_box();
    SendMessageW(outer_box, BM_SETCHECK, BST_CHECKED, 0);
    {
        testing_support::PanelTest inner;
        EXPECT_EQ(&platform::user::current_window_manager(), &inner.panel().windows());
        // The BUTTON procedure keeps its state in its own panel's window.
        const HWND inner_box = create_check_box();
        EXPECT_EQ(SendMessageW(inner_box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        SendMessageW(inner_box, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    EXPECT_EQ(&platform::user::current_window_manager(), &outer.panel().windows());
    EXPECT_EQ(SendMessageW(outer_box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
