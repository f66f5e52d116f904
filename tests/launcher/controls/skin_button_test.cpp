// The bitmap button: faces on the screen and the clicks its parent hears, message by message.
#include <afxwin.h>

#include "controls/SkinButton.h"
#include "res/resource.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int BUTTON_ID = IDC_EXIT;
const POINT BUTTON_AT = {430, 2};

// What the parent window heard, and which face the screen showed at that moment.
struct Command {
    WPARAM wParam;
    LPARAM lParam;
    COLORREF face_pixel;
};
std::vector<Command>* commands = nullptr;

COLORREF ScreenPixel(int x, int y) {
    HDC hdc = GetDC(NULL);
    COLORREF pixel = GetPixel(hdc, x, y);
    ReleaseDC(NULL, hdc);
    return pixel;
}

LRESULT CALLBACK ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && commands != nullptr) {
        commands->push_back({wParam, lParam, ScreenPixel(BUTTON_AT.x + 20, BUTTON_AT.y + 18)});
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

COLORREF FacePixel(UINT nID, int x, int y) {
    CBitmap bitmap;
    bitmap.LoadBitmap(nID);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    COLORREF pixel = dc.GetPixel(x, y);
    dc.SelectObject(pOld);
    return pixel;
}

class SkinButtonTest : public ::testing::Test {
protected:
    SkinButtonTest() {
        commands = &heard;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"SkinButtonParent";
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, u"SkinButtonParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 200,
                                 NULL, NULL, NULL, NULL);
        HWND hButton = CreateWindowExW(0, u"BUTTON", u"EXIT",
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 10,
                                       10, parent, reinterpret_cast<HMENU>(BUTTON_ID), NULL, NULL);
        button.SubclassWindow(hButton);
    }
    ~SkinButtonTest() override {
        button.DestroyWindow();
        DestroyWindow(parent);
        commands = nullptr;
    }

    void Send(UINT message, int x, int y) {
        button.SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    COLORREF Shown() { return ScreenPixel(BUTTON_AT.x + 20, BUTTON_AT.y + 18); }
    void Place(UINT nPressedID) {
        button.SetBitmaps(IDB_EXIT_NORMAL, nPressedID, nPressedID, TRUE);
        button.SetPosition(BUTTON_AT.x, BUTTON_AT.y);
        button.UpdateWindow();
    }

    testing_support::PanelTest panel;
    std::vector<Command> heard;
    HWND parent = NULL;
    CSkinButton button;
    const COLORREF normal = FacePixel(IDB_EXIT_NORMAL, 20, 18);
    const COLORREF pressed = FacePixel(IDB_EXIT_PRESSED, 20, 18);
};

TEST_F(SkinButtonTest, TakesThePlaceAndSizeOfItsNormalFace) {
    Place(IDB_EXIT_PRESSED);

    CRect rcWindow;
    button.GetWindowRect(&rcWindow);
    EXPECT_EQ(rcWindow, CRect(430, 2, 472, 39));
    ASSERT_NE(normal, pressed);
    EXPECT_EQ(Shown(), normal);
}

class SkinButtonClickTest : public SkinButtonTest {
protected:
    SkinButtonClickTest() { Place(IDB_EXIT_PRESSED); }
};

TEST_F(SkinButtonClickTest, PressAndReleaseInsideSendsOneCommandAfterTheFaceIsNormal) {
    Send(WM_LBUTTONDOWN, 20, 18);
    EXPECT_EQ(Shown(), pressed);
    EXPECT_EQ(GetCapture(), button.m_hWnd);

    Send(WM_LBUTTONUP, 20, 18);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].wParam, MAKEWPARAM(BUTTON_ID, BN_CLICKED));
    EXPECT_EQ(heard[0].lParam, reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(heard[0].face_pixel, normal);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Shown(), normal);
}

TEST_F(SkinButtonClickTest, DraggingOutShowsTheNormalFaceAndBackInThePressedOne) {
    Send(WM_LBUTTONDOWN, 20, 18);
    Send(WM_MOUSEMOVE, 100, 18);
    EXPECT_EQ(Shown(), normal);
    Send(WM_MOUSEMOVE, 21, 19);
    EXPECT_EQ(Shown(), pressed);
    Send(WM_LBUTTONUP, 21, 19);

    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SkinButtonClickTest, ReleasingOutsideSendsNothing) {
    Send(WM_LBUTTONDOWN, 20, 18);
    Send(WM_MOUSEMOVE, 100, 100);
    Send(WM_LBUTTONUP, 100, 100);

    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Shown(), normal);
}

TEST_F(SkinButtonClickTest, ButtonUpWithoutAPressStillReportsAClick) {
    Send(WM_LBUTTONUP, 20, 18);

    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SkinButtonClickTest, DoubleClickIsASecondPress) {
    Send(WM_LBUTTONDOWN, 20, 18);
    Send(WM_LBUTTONUP, 20, 18);
    Send(WM_LBUTTONDBLCLK, 20, 18);
    EXPECT_EQ(Shown(), pressed);
    Send(WM_LBUTTONUP, 20, 18);

    // The button's two clicks, and between them the system class's BN_DOUBLECLICKED: an
    // owner-drawn button reports a double click that reaches it, and the default handling hands
    // it on twice, from OnLButtonDown and from OnLButtonDblClk.
    EXPECT_EQ(heard.size(), 4u);
    std::vector<WPARAM> codes;
    for (const Command& command : heard) codes.push_back(command.wParam);
    EXPECT_EQ(codes,
              (std::vector<WPARAM>{
                  MAKEWPARAM(BUTTON_ID, BN_CLICKED), MAKEWPARAM(BUTTON_ID, BN_DOUBLECLICKED),
                  MAKEWPARAM(BUTTON_ID, BN_DOUBLECLICKED), MAKEWPARAM(BUTTON_ID, BN_CLICKED)}));
}

TEST_F(SkinButtonClickTest, LosingTheCaptureWhileHeldReturnsToNormal) {
    Send(WM_LBUTTONDOWN, 20, 18);
    SetCapture(parent);

    EXPECT_EQ(Shown(), normal);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SkinButtonTest, EmptyPressedFaceDrawsNothingWhilePressed) {
    Place(0);

    Send(WM_LBUTTONDOWN, 20, 18);
    EXPECT_EQ(Shown(), normal);
    Send(WM_LBUTTONUP, 20, 18);
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
