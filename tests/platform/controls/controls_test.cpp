// The system's BUTTON and STATIC classes: clicks seen through, subclassed presses, drawing in
// the parent's colours.
#include <windows.h>

#include "platform/user/window_testing.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using user_test::message_log;
using user_test::on_screen;
using user_test::screen_rgb;
using user_test::ScriptedInput;
using user_test::Step;

// The identifier comes back in the low word of WM_COMMAND's wparam, which is how clicks() tells
// this button's notifications from those of the other buttons that tests add to the same parent.
constexpr int button_id = 77;
// The button at (100, 100) to (180, 130) of the screen, in a parent filling the screen.
constexpr int inside_x = 140;
// Both coordinates are the middle of the button: 100 + 80 / 2 = 140 and 100 + 30 / 2 = 115.
constexpr int inside_y = 115;

// Global because scripted steps such as note_pushed and take_capture_away are plain functions
// without access to the fixture. The Controls constructor sets it anew for each test.
HWND button_under_test = nullptr;
std::vector<bool> pushed_seen;

// Used as a step between pieces of input, so that each call records the button's state at that
// moment of the script. The mask matters: BM_GETSTATE also reports check and focus bits, and a
// button that was tapped has the focus, so its state is not zero even when it is up.
void note_pushed() {
    pushed_seen.push_back((SendMessageW(button_under_test, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
}

// Gives each test a fresh panel, a parent window and one push button. Tests queue their input in a
// ScriptedInput and then call run(), or send messages straight to the button, and afterwards judge
// the outcome by what the parent logged.
class Controls : public ::testing::Test {
protected:
    Controls() {
        user_test::register_test_classes();
        pushed_seen.clear();
        m_parent = user_test::create_top_level(0, 0, 800, 480);
        button_under_test =
            CreateWindowExW(0, WC_BUTTON, u"Press", WS_CHILD | WS_VISIBLE, 100, 100, 80, 30,
                            m_parent, reinterpret_cast<HMENU>(button_id), NULL, NULL);
        // Cleared last, so that whatever the parent logged while the windows were being made does
        // not count towards a test's messages.
        message_log().clear();
    }

    // The loop ends when GetMessageW returns 0, which it does for WM_QUIT. Tests therefore create
    // their ScriptedInput before calling this.
    static void run() {
        MSG message;
        while (GetMessageW(&message, NULL, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The BN_CLICKED the parent got from the button.
    std::size_t clicks() const {
        const auto commands = message_log().of(WM_COMMAND);
        return static_cast<std::size_t>(
            std::count_if(commands.begin(), commands.end(), [](const user_test::Logged& c) {
                // The whole wparam is compared, notification code included. BN_CLICKED is 0, so a
                // click arrives as MAKEWPARAM(77, 0) = 77, while a BN_DOUBLECLICKED from the same
                // button differs in the high word and is not counted.
                return c.wparam == MAKEWPARAM(button_id, BN_CLICKED) &&
                       c.lparam == reinterpret_cast<LPARAM>(button_under_test);
            }));
    }

    // As a member it is constructed before the constructor's body runs, so the panel exists by the
    // time the first window is created.
    testing_support::PanelTest panel;
    HWND m_parent = nullptr;
};

TEST_F(Controls, TapOnAButtonClicksItOnceAndLeavesNoCapture) {
    ScriptedInput input(user_test::tap(inside_x, inside_y));
    run();
    EXPECT_EQ(clicks(), 1u);
    // Stricter than clicks(): a button without BS_NOTIFY must send its parent nothing else, not
    // even word of the focus it gained from the tap.
    EXPECT_EQ(message_log().of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), button_under_test);
}

TEST_F(Controls, DraggingOutAndBackStillClicks) {
    // The point (300, 300) is outside the button, yet the drag still concerns it because it holds
    // the capture. Its look follows the stylus: pushed, up, pushed again, and up once the stylus
    // is lifted.
    ScriptedInput input({user_test::tap_down(inside_x, inside_y), note_pushed,
                         user_test::drag(300, 300), note_pushed,
                         user_test::drag(inside_x, inside_y), note_pushed,
                         user_test::tap_up(inside_x, inside_y), note_pushed});
    run();
    EXPECT_EQ(pushed_seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(Controls, LettingGoOutsideDoesNotClick) {
    ScriptedInput input({user_test::tap_down(inside_x, inside_y), user_test::drag(300, 300),
                         user_test::tap_up(300, 300)});
    run();
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(button_under_test, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Controls, DoubleTapClicksTwice) {
    std::vector<Step> steps = user_test::tap(inside_x, inside_y);
    steps.push_back(user_test::tap_down(inside_x, inside_y));
    steps.push_back(user_test::tap_up(inside_x, inside_y));
    ScriptedInput input(std::move(steps));
    run();
    EXPECT_EQ(clicks(), 2u);
}

// One button style and the exact sequence of notification codes that two quick taps on it must
// produce.
struct DoubleTapCase {
    const char* name;
    DWORD style;
    std::vector<WORD> notifications;  // what the parent hears, the focus leaving last
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case by its
// name instead of as raw bytes.
void PrintTo(const DoubleTapCase& c, std::ostream* out) {
    *out << c.name;
}

class DoubleTap : public Controls, public ::testing::WithParamInterface<DoubleTapCase> {};

// On Windows the second press of a double click is a press again for push buttons, check boxes
// and automatic radio buttons; owner-drawn buttons, plain radio buttons and BS_NOTIFY buttons
// report BN_DOUBLECLICKED for it instead, and BS_NOTIFY buttons tell their focus too.
TEST_P(DoubleTap, ParentHearsWhatTheButtonsStyleReports) {
    // A second button beside the fixture's, from x = 300 to 380 and y = 100 to 130, so the taps at
    // (340, 115) hit its middle. It has identifier 8, which the filter below relies on.
    const HWND button =
        CreateWindowExW(0, WC_BUTTON, u"Twice", WS_CHILD | WS_VISIBLE | GetParam().style, 300, 100,
                        80, 30, m_parent, reinterpret_cast<HMENU>(8), NULL, NULL);
    std::vector<Step> steps = user_test::tap(340, 115);
    for (const Step& step : user_test::tap(340, 115)) steps.push_back(step);
    ScriptedInput input(std::move(steps));
    run();
    // Takes the focus away after both taps, which is what makes a BS_NOTIFY button send its
    // closing BN_KILLFOCUS. It has to come before the log is read.
    SetFocus(m_parent);

    std::vector<WORD> heard;
    for (const user_test::Logged& command : message_log().of(WM_COMMAND))
        if (command.lparam == reinterpret_cast<LPARAM>(button) && LOWORD(command.wparam) == 8)
            heard.push_back(HIWORD(command.wparam));
    EXPECT_EQ(heard, GetParam().notifications);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

// For the BS_NOTIFY rows the order is: the first press brings the focus, its release clicks, the
// second press reports the double click, and SetFocus in the test ends the focus. The second
// release adds no further BN_CLICKED.
const DoubleTapCase double_tap_cases[] = {
    {"push_button", BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
    {"default_push_button", BS_DEFPUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
    {"check_box", BS_CHECKBOX, {BN_CLICKED, BN_CLICKED}},
    {"automatic_check_box", BS_AUTOCHECKBOX, {BN_CLICKED, BN_CLICKED}},
    {"automatic_radio_button", BS_AUTORADIOBUTTON, {BN_CLICKED, BN_CLICKED}},
    {"radio_button", BS_RADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
    {"owner_drawn", BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}},
    {"notifying_push_button",
     BS_PUSHBUTTON | BS_NOTIFY,
     {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED, BN_KILLFOCUS}},
    {"notifying_check_box",
     BS_AUTOCHECKBOX | BS_NOTIFY,
     {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED, BN_KILLFOCUS}},
};

INSTANTIATE_TEST_SUITE_P(Styles, DoubleTap, ::testing::ValuesIn(double_tap_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A button that takes the capture it holds again keeps its press (the capture did not move).
TEST_F(Controls, TakingTheCaptureAgainKeepsThePress) {
    // Sent directly to the window, so the position is in the button's client coordinates: (10, 10)
    // is inside its 80 by 30 area.
    SendMessageW(button_under_test, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SetCapture(button_under_test);
    EXPECT_NE(SendMessageW(button_under_test, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    SendMessageW(button_under_test, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks(), 1u);
}

// A scripted step: giving the capture to the parent takes it from the button in the middle of a
// press.
void take_capture_away() {
    SetCapture(GetParent(button_under_test));
}

TEST_F(Controls, PressIsForgottenWhenTheCaptureIsLost) {
    ScriptedInput input({user_test::tap_down(inside_x, inside_y), take_capture_away, note_pushed,
                         user_test::tap_up(inside_x, inside_y)});
    run();
    EXPECT_EQ(pushed_seen, (std::vector<bool>{false}));
    EXPECT_EQ(clicks(), 0u);
}

// The focus leaving a button the stylus holds down: the button lets go of the capture, so the
// next tap reaches the window under it, and the press is not a click when the stylus is lifted.
struct FocusLeavesCase {
    const char* name;
    // Moves the focus away from the pressed button; returns the window a later tap at
    // later_tap_x, later_tap_y reaches.
    HWND (*move_focus)(HWND parent);
};

// Well away from the button, so that a tap here reaches another window unless the button still
// holds the capture.
constexpr int later_tap_x = 400;
constexpr int later_tap_y = 300;
// These globals carry data between the test and move_focus_from_pressed_button, which as a step
// takes no arguments: the parent and the case go in, the target window and the two capture
// readings come out.
HWND focus_leaves_parent = nullptr;
HWND focus_leaves_target = nullptr;
const FocusLeavesCase* focus_leaves_case = nullptr;
HWND capture_after_focus_left = nullptr;
HWND capture_replaced = nullptr;

// The order matters. The focus moves first, then the capture is read in two ways: GetCapture names
// the holder, and SetCapture returns the previous one, null if there was none. ReleaseCapture then
// undoes the probe, since otherwise the parent would receive the later tap whatever window lay
// under it.
void move_focus_from_pressed_button() {
    focus_leaves_target = focus_leaves_case->move_focus(focus_leaves_parent);
    capture_after_focus_left = GetCapture();
    capture_replaced = SetCapture(focus_leaves_parent);
    ReleaseCapture();
}

class FocusLeavesPressedButton : public Controls,
                                 public ::testing::WithParamInterface<FocusLeavesCase> {};

TEST_P(FocusLeavesPressedButton, CaptureGoesWithTheFocus) {
    focus_leaves_parent = m_parent;
    focus_leaves_case = &GetParam();
    focus_leaves_target = nullptr;
    // Both readings start as the button, not null, so the null checks below can pass only if the
    // step really ran.
    capture_after_focus_left = button_under_test;
    capture_replaced = button_under_test;
    std::vector<Step> steps{user_test::tap_down(inside_x, inside_y), move_focus_from_pressed_button,
                            note_pushed, user_test::tap_up(inside_x, inside_y)};
    for (const Step& step : user_test::tap(later_tap_x, later_tap_y)) steps.push_back(step);
    ScriptedInput input(std::move(steps));
    run();

    EXPECT_EQ(capture_after_focus_left, nullptr);
    EXPECT_EQ(capture_replaced, nullptr);
    EXPECT_EQ(pushed_seen, (std::vector<bool>{false}));
    EXPECT_EQ(clicks(), 0u);
    // The parent's log does not show the press that went to the button, so the one entry expected
    // is the later tap's, and its window shows where that tap landed.
    const auto presses = message_log().of(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, focus_leaves_target);
}

const FocusLeavesCase focus_leaves_cases[] = {
    {"to_the_parent",
     [](HWND parent) {
         SetFocus(parent);
         return parent;
     }},
    {"to_no_window",
     [](HWND parent) {
         // With no window focused, the later tap still reaches the parent, because stylus input
         // goes to the window under it and not to the one with the focus.
         SetFocus(NULL);
         return parent;
     }},
    {"to_a_window_shown_over_it",
     [](HWND) {
         // The new window covers (350, 250) to (450, 350), with the later tap at its centre. No
         // SetFocus is called: showing the window is what moves the focus.
         return user_test::create_top_level(later_tap_x - 50, later_tap_y - 50, 100, 100);
     }},
};

INSTANTIATE_TEST_SUITE_P(Focus, FocusLeavesPressedButton, ::testing::ValuesIn(focus_leaves_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, ButtonUpWithoutAPressDoesNothing) {
    SendMessageW(button_under_test, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(Controls, SpaceClicksTheFocusedButton) {
    // Key messages go to the window with the focus, so the button must have it before the script
    // runs.
    SetFocus(button_under_test);
    ScriptedInput input({user_test::key(VK_SPACE)});
    run();
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(Controls, ButtonClickMessageClicks) {
    // BM_CLICK makes the button notify its parent before SendMessageW returns, so the click can be
    // counted without running a message loop.
    SendMessageW(button_under_test, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks(), 1u);
}

// A control that keeps its own pressed look: it takes the press itself and passes the messages
// on to the system's button.
WNDPROC system_button = nullptr;
int own_presses = 0;

// Each tap must give one click although two procedures handle it. On release the subclass gives up
// the capture first, which makes the system's button forget its press. The subclass then sends
// BN_CLICKED itself, and the WM_LBUTTONUP passed on finds no press and adds no second click.
LRESULT CALLBACK pressing_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        // The second press of a quick double tap can arrive as WM_LBUTTONDBLCLK instead of
        // WM_LBUTTONDOWN, and it has to count as a press as well.
        case WM_LBUTTONDBLCLK:
            ++own_presses;
            SetCapture(window);
            break;
        case WM_LBUTTONUP: {
            ReleaseCapture();
            RECT client;
            GetClientRect(window, &client);
            // The GET_X_LPARAM and GET_Y_LPARAM macros keep the sign, so a release left of or
            // above the button gives negative values. PtInRect leaves out the right and bottom
            // edges: in a client 80 wide, x = 79 is inside and x = 80 is not.
            const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (PtInRect(&client, point))
                SendMessageW(GetParent(window), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                             reinterpret_cast<LPARAM>(window));
            break;
        }
        default:
            break;
    }
    return CallWindowProcW(system_button, window, message, wparam, lparam);
}

struct SubclassCase {
    const char* name;
    int taps;
    std::size_t clicks;
};

class SubclassedButton : public Controls, public ::testing::WithParamInterface<SubclassCase> {
protected:
    // The base constructor has already made the button. SetWindowLongPtrW returns the procedure it
    // replaces, which pressing_subclass needs for passing messages on.
    SubclassedButton() {
        own_presses = 0;
        system_button = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            button_under_test, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pressing_subclass)));
    }
};

TEST_P(SubclassedButton, ParentHearsExactlyOneClickForEachTap) {
    std::vector<Step> steps;
    for (int i = 0; i < GetParam().taps; ++i) {
        steps.push_back(user_test::tap_down(inside_x, inside_y));
        steps.push_back(user_test::tap_up(inside_x, inside_y));
    }
    ScriptedInput input(std::move(steps));
    run();
    EXPECT_EQ(clicks(), GetParam().clicks);
    EXPECT_EQ(own_presses, GetParam().taps);
    EXPECT_EQ(GetCapture(), nullptr);
}

const SubclassCase subclass_cases[] = {
    {"single_tap", 1, 1},
    {"double_tap", 2, 2},
    {"triple_tap", 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Taps, SubclassedButton, ::testing::ValuesIn(subclass_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same lone WM_LBUTTONUP gives no click on the plain button. Here the subclass clicks without
// asking whether there was a press, and the system's button must not add a click of its own.
TEST_F(SubclassedButton, IdleButtonUpClicksOnlyThroughTheSubclass) {
    SendMessageW(button_under_test, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks(), 1u);
}

// The button covers pixels 100 to 179 across and 100 to 129 down. The samples are its top left
// corner, the pixel diagonally inside that, the one diagonally inside the bottom right corner, and
// the face.
TEST_F(Controls, PushButtonIsRaisedAndSinksWhilePressed) {
    user_test::pump();
    EXPECT_EQ(screen_rgb(100, 100), on_screen(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(screen_rgb(101, 101), on_screen(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(screen_rgb(178, 128), on_screen(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(screen_rgb(104, 104), on_screen(GetSysColor(COLOR_BTNFACE)));

    // Sets the pushed look without any input or capture. The second pump lets the button repaint
    // before the pixels are read again.
    SendMessageW(button_under_test, BM_SETSTATE, TRUE, 0);
    user_test::pump();

    EXPECT_EQ(screen_rgb(100, 100), on_screen(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(screen_rgb(101, 101), on_screen(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(Controls, OwnerDrawnButtonIsDrawnByItsParent) {
    const HWND owner_drawn =
        CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 300, 100, 40, 20,
                        m_parent, reinterpret_cast<HMENU>(9), NULL, NULL);
    // Pushed before the handler is in place and before the pump, so the one WM_DRAWITEM collected
    // must already carry ODS_SELECTED.
    SendMessageW(owner_drawn, BM_SETSTATE, TRUE, 0);
    std::vector<DRAWITEMSTRUCT> drawn;
    user_test::set_handler([&](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT& result) {
        if (message != WM_DRAWITEM) return false;
        // Copied because lparam's structure is only good while the message is handled. The copied
        // hDC is therefore only compared with null, not drawn on.
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        result = TRUE;
        return true;
    });

    user_test::pump();

    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(drawn[0].CtlID, 9u);
    EXPECT_EQ(drawn[0].hwndItem, owner_drawn);
    EXPECT_EQ(drawn[0].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
    EXPECT_EQ(drawn[0].rcItem.right, 40);
    EXPECT_EQ(drawn[0].rcItem.bottom, 20);
    EXPECT_NE(drawn[0].hDC, nullptr);
    EXPECT_EQ(SendMessageW(owner_drawn, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(Controls, AutomaticCheckBoxChecksOnEachClick) {
    const HWND box =
        CreateWindowExW(0, WC_BUTTON, u"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 300, 200,
                        80, 20, m_parent, reinterpret_cast<HMENU>(5), NULL, NULL);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Only push buttons add a default-button flag to DLGC_BUTTON: the check box answers without
    // one, the fixture's plain push button with DLGC_UNDEFPUSHBUTTON.
    EXPECT_EQ(SendMessageW(box, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    EXPECT_EQ(SendMessageW(button_under_test, WM_GETDLGCODE, 0, 0),
              DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Statics: the parent's WM_CTLCOLORSTATIC answer decides the colours.
HBRUSH static_brush = nullptr;
// The handler in make_static reads this and static_brush when WM_CTLCOLORSTATIC arrives, so values
// set before the pump are the ones painted with.
int static_bk_mode = OPAQUE;

class Statics : public Controls {
protected:
    // The handler is installed before the window is created, so that the first paint already gets
    // its answer. Text is black and the text background blue, which lets a pixel show whether it
    // came from the text, its cells or the brush. The static covers (300, 300) to (500, 340).
    HWND make_static(DWORD style, LPCWSTR text) {
        user_test::set_handler([](HWND, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
            if (message != WM_CTLCOLORSTATIC) return false;
            const auto dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(0, 0, 255));
            SetBkMode(dc, static_bk_mode);
            result = reinterpret_cast<LRESULT>(static_brush);
            return true;
        });
        return CreateWindowExW(0, WC_STATIC, text, WS_CHILD | WS_VISIBLE | style, 300, 300, 200, 40,
                               m_parent, reinterpret_cast<HMENU>(-1), NULL, NULL);
    }

    // The columns of the static that hold a pixel of the text colour.
    static std::vector<int> text_columns() {
        // Each column is added once, at its first matching pixel, and columns are scanned from
        // left to right, so front() and back() are the text's outermost columns. Only pixels of
        // exactly the text colour count.
        std::vector<int> columns;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 40; ++y)
                if (screen_rgb(300 + x, 300 + y) == on_screen(RGB(0, 0, 0))) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }
};

TEST_F(Statics, BrushFromTheParentFillsTheBackground) {
    static_brush = CreateSolidBrush(RGB(0, 255, 0));
    make_static(SS_LEFT, u"text");
    user_test::pump();
    // The point (450, 330) is beyond the short text at the left, so its colour comes from the
    // brush and not from the blue text background.
    EXPECT_EQ(screen_rgb(300 + 150, 300 + 30), on_screen(RGB(0, 255, 0)));
    EXPECT_EQ(message_log().of(WM_CTLCOLORSTATIC).size(), 1u);
    // A brush returned for WM_CTLCOLORSTATIC still belongs to whoever created it, so the test
    // deletes it, and only after the paint that used it.
    DeleteObject(static_brush);
}

TEST_F(Statics, HollowBrushLeavesTheParentShowing) {
    static_brush = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    static_bk_mode = TRANSPARENT;
    // The leading space is a text cell without ink. The pixel at (301, 305) falls in it and so
    // shows the background mode alone.
    make_static(SS_LEFT, u" x");
    user_test::pump();
    EXPECT_EQ(screen_rgb(300 + 150, 300 + 30), on_screen(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(screen_rgb(300 + 1, 300 + 5), on_screen(GetSysColor(COLOR_WINDOW)));
}

TEST_F(Statics, OpaqueBackgroundModeFillsTheTextCells) {
    static_brush = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    static_bk_mode = OPAQUE;
    make_static(SS_LEFT, u" x");
    user_test::pump();
    EXPECT_EQ(screen_rgb(300 + 1, 300 + 5), on_screen(RGB(0, 0, 255)));
    // Opaque mode fills only the cells of the text. Past them the hollow brush paints nothing and
    // the parent's colour stays.
    EXPECT_EQ(screen_rgb(300 + 150, 300 + 30), on_screen(GetSysColor(COLOR_WINDOW)));
}

enum class Measure { first_column, middle_column, last_column };

struct AlignmentCase {
    const char* name;
    DWORD style;
    Measure measure;
    // Counted from the static's left edge, so the possible columns are 0 to 199.
    int expected;  // within a few pixels
};

class StaticAlignment : public Statics, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(StaticAlignment, TextSitsWhereTheStyleSays) {
    static_brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    static_bk_mode = TRANSPARENT;
    make_static(GetParam().style, u"WWWW");
    user_test::pump();
    const std::vector<int> columns = text_columns();
    ASSERT_FALSE(columns.empty());
    // The middle is the average of the outermost text columns in whole numbers: columns 70 and 129
    // would give 199 / 2 = 99, within 3 of the expected 100.
    const int measured = GetParam().measure == Measure::first_column ? columns.front()
                         : GetParam().measure == Measure::last_column
                             ? columns.back()
                             : (columns.front() + columns.back()) / 2;
    EXPECT_NEAR(measured, GetParam().expected, 3);
}

// The expected values follow from the static's width of 200: the first column is 0, the middle 200
// / 2 = 100 and the last 200 - 1 = 199.
const AlignmentCase alignment_cases[] = {
    {"left", SS_LEFT, Measure::first_column, 0},
    {"center", SS_CENTER, Measure::middle_column, 100},
    {"right", SS_RIGHT, Measure::last_column, 199},
};

INSTANTIATE_TEST_SUITE_P(Styles, StaticAlignment, ::testing::ValuesIn(alignment_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
