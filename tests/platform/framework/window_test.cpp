// CWnd: the handle map, subclassing and its end, the constant windows, CenterWindow.
#include <afxwin.h>

#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountingWnd : public CWnd {
public:
    int m_presubclassed = 0;
    int m_ended = 0;

protected:
    void PreSubclassWindow() override { ++m_presubclassed; }
    void PostNcDestroy() override { ++m_ended; }
};

class Windows : public ::testing::Test {
protected:
    Windows() { user_test::register_test_classes(); }
    testing_support::PanelTest panel;
};

TEST_F(Windows, SubclassedWindowIsFoundByItsHandleAndKeepsItsOldProcedure) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    CountingWnd wnd;

    ASSERT_TRUE(wnd.SubclassWindow(window));

    EXPECT_EQ(wnd.m_presubclassed, 1);
    EXPECT_EQ(wnd.GetSafeHwnd(), window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &wnd);
    EXPECT_EQ(CWnd::FromHandle(window), &wnd);
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
    CountingWnd other;
    EXPECT_FALSE(other.SubclassWindow(window));

    EXPECT_EQ(wnd.UnsubclassWindow(), window);
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&user_test::logging_proc));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(Windows, UnknownHandlesGetTemporaryObjects) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    CWnd* temporary = CWnd::FromHandle(window);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, window);
    EXPECT_EQ(CWnd::FromHandle(window), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(CWnd::FromHandle(NULL), nullptr);
}

TEST_F(Windows, EndOfTheWindowLetsGoOfTheObject) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    CountingWnd wnd;
    wnd.SubclassWindow(window);
    CWinApp app;
    app.m_pMainWnd = &wnd;

    EXPECT_TRUE(wnd.DestroyWindow());

    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.m_ended, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(Windows, AttachedWindowIsDetachedWhenDestroyedThroughTheObject) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(window));
    EXPECT_FALSE(wnd.Attach(window));

    EXPECT_TRUE(wnd.DestroyWindow());

    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(Windows, ObjectGoingTakesItsWindowWithIt) {
    HWND window = nullptr;
    {
        CWnd wnd;
        window = user_test::create_top_level(0, 0, 100, 100);
        wnd.SubclassWindow(window);
    }
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(Windows, CallsReachTheWindow) {
    const HWND parent = user_test::create_top_level(0, 0, 300, 200);
    const HWND child = user_test::create_child(parent, 42, 10, 20, 30, 40);
    CWnd wnd;
    wnd.SubclassWindow(parent);

    CWnd* item = wnd.GetDlgItem(42);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_hWnd, child);
    EXPECT_EQ(item->GetDlgCtrlID(), 42);
    EXPECT_EQ(item->GetParent(), &wnd);
    wnd.SetWindowText(u"Hello");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, u"Hello");
    EXPECT_EQ(wnd.GetWindowTextLength(), 5);
    CRect client;
    item->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(30, 40));
    item->MoveWindow(CRect(1, 2, 11, 22));
    CRect place;
    item->GetWindowRect(&place);
    EXPECT_EQ(place, CRect(1, 2, 11, 22));
    EXPECT_EQ(item->SetFocus(), &wnd);
    EXPECT_EQ(CWnd::GetFocus(), item);
    EXPECT_EQ(wnd.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &wnd);
    ::ReleaseCapture();
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 5);
    item->EnableWindow(FALSE);
    EXPECT_FALSE(item->IsWindowEnabled());
    wnd.ShowWindow(SW_HIDE);
    EXPECT_FALSE(item->IsWindowVisible());
    wnd.UnsubclassWindow();
}

TEST_F(Windows, ConstantWindowsPlaceInTheZOrder) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    CWnd wnd;
    wnd.Attach(window);

    wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_NE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    wnd.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    const HWND other = user_test::create_top_level(0, 0, 10, 10);
    wnd.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindow(::GetDesktopWindow(), GW_CHILD), window);
    wnd.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindow(::GetDesktopWindow(), GW_CHILD), other);
    wnd.Detach();
}

struct CentreCase {
    const char* name;
    int screen_width;
    int screen_height;
    int left;
    int top;
};

class CentreWindow : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreWindow, CentresOnTheScreenAndStaysOnIt) {
    platform::Profile profile = platform::default_profile();
    profile.display.width = GetParam().screen_width;
    profile.display.height = GetParam().screen_height;
    testing_support::PanelTest panel(profile);
    user_test::register_test_classes();
    CWnd wnd;
    wnd.Attach(user_test::create_top_level(5, 5, 480, 200));

    wnd.CenterWindow();

    CRect place;
    wnd.GetWindowRect(&place);
    EXPECT_EQ(place.TopLeft(), CPoint(GetParam().left, GetParam().top));
    EXPECT_EQ(place.Size(), CSize(480, 200));
    wnd.DestroyWindow();
}

const CentreCase centre_cases[] = {
    {"wide_screen", 800, 480, 160, 140},
    {"screen_of_the_same_size", 480, 200, 0, 0},
    {"smaller_screen", 400, 150, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Screens, CentreWindow, ::testing::ValuesIn(centre_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windows, CentresOverAVisibleWindowAndOverTheScreenWhenItIsHidden) {
    CWnd owner;
    owner.Attach(user_test::create_top_level(500, 300, 200, 100));
    CWnd wnd;
    wnd.Attach(user_test::create_top_level(0, 0, 100, 50));

    wnd.CenterWindow(&owner);
    CRect place;
    wnd.GetWindowRect(&place);
    EXPECT_EQ(place.TopLeft(), CPoint(550, 325));

    owner.ShowWindow(SW_HIDE);
    wnd.CenterWindow(&owner);
    wnd.GetWindowRect(&place);
    EXPECT_EQ(place.TopLeft(), CPoint(350, 215));
    wnd.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
