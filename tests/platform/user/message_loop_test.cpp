// The message queue, the person's input through an input source, capture, focus, double clicks.
#include <windows.h>

#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using user_test::message_log;
using user_test::ScriptedInput;
using user_test::Step;
using Sequence = std::vector<std::pair<HWND, UINT>>;

class MessageLoop : public ::testing::Test {
protected:
    // The panel member below is already built when this runs, since members are constructed before
    // the constructor's body.
    MessageLoop() { user_test::register_test_classes(); }

    // Runs the panel's message loop until the input runs out.
    static void run() {
        MSG message;
        // GetMessageW returns zero for WM_QUIT, which is what the end of the input looks like to a
        // program.
        while (GetMessageW(&message, NULL, 0, 0)) {
            // Translating comes before dispatching because it is what posts WM_CHAR for a key
            // press; without it the key test would see no character.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    testing_support::PanelTest panel;
};

TEST_F(MessageLoop, PostedMessagesComeInOrderAndPeekingCanLeaveThem) {
    const HWND window = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    PostMessageW(window, WM_USER, 1, 0);
    PostMessageW(window, WM_USER + 1, 2, 0);

    MSG message;
    // PM_NOREMOVE leaves the first message queued, so GetMessageW can still fetch it below.
    ASSERT_TRUE(PeekMessageW(&message, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    // The filter admits only WM_USER + 1, so the second message is taken from behind the first.
    ASSERT_TRUE(PeekMessageW(&message, NULL, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(GetMessageW(&message, window, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    // The range covers both messages, which shows that each was removed exactly once.
    EXPECT_FALSE(PeekMessageW(&message, NULL, WM_USER, WM_USER + 1, PM_REMOVE));
}

TEST_F(MessageLoop, QuitEndsTheLoopWithItsCode) {
    PostQuitMessage(3);
    MSG message;
    EXPECT_FALSE(GetMessageW(&message, NULL, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    // WM_QUIT carries the exit code in wParam.
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(MessageLoop, WithoutInputSourceTheLoopEndsWithoutSwitchingOff) {
    run();
    MSG message;
    // Asking again after the loop has ended must also return at once rather than wait.
    EXPECT_FALSE(GetMessageW(&message, NULL, 0, 0));
    EXPECT_TRUE(panel.events("power_off").empty());
}

TEST_F(MessageLoop, InputRunningOutSwitchesThePanelOff) {
    ScriptedInput input({});
    run();
    EXPECT_EQ(panel.events("power_off").size(), 1u);
    MSG message;
    // A program may call GetMessageW again after the end. It gets the same answer, and the
    // switch-off is not recorded twice.
    EXPECT_FALSE(GetMessageW(&message, NULL, 0, 0));
    EXPECT_EQ(panel.events("power_off").size(), 1u);
}

TEST_F(MessageLoop, TapsReachTheWindowUnderThemInClientCoordinates) {
    const HWND window = user_test::create_top_level(100, 100, 200, 100);
    const HWND child = user_test::create_child(window, 1, 50, 10, 20, 20);
    // The child's corner is at (150, 110) on the screen, from 100 + 50 and 100 + 10, so a tap at
    // (155, 115) is (5, 5) in its client area.
    ScriptedInput input(user_test::tap(155, 115));

    run();

    const auto downs = message_log().of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (user_test::Logged{child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)}));
    const auto ups = message_log().of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    // wParam tells which buttons are down after the event, so it is 0 once the stylus is lifted.
    EXPECT_EQ(ups[0], (user_test::Logged{child, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)}));
}

TEST_F(MessageLoop, TheCaptureGetsTheStylusEverywhere) {
    const HWND window = user_test::create_top_level(100, 100, 50, 50);
    // The capture is taken on the press and held until the lift, so the drag and the lift in
    // between go to this window although they happen outside it.
    user_test::set_handler([](HWND self, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_LBUTTONDOWN) SetCapture(self);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        return false;
    });
    ScriptedInput input(
        {user_test::tap_down(110, 110), user_test::drag(90, 400), user_test::tap_up(90, 400)});

    run();

    const auto moves = message_log().of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, window);
    // The window's corner is (100, 100), so the drag to (90, 400) arrives as (-10, 300).
    // GET_X_LPARAM keeps the sign, where LOWORD would give 65526.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lparam), -10);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lparam), 300);
    EXPECT_EQ(moves[0].wparam, static_cast<WPARAM>(MK_LBUTTON));
    ASSERT_EQ(message_log().of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(message_log().of(WM_LBUTTONUP)[0].window, window);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MessageLoop, CaptureChangesAreToldToTheLoserInsideTheCall) {
    const HWND first = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    const HWND second = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    std::vector<HWND> capture_seen;
    // Marks the time spent within the capture calls. A notice that was posted and delivered later
    // would find this false and leave capture_seen short.
    bool inside_call = false;
    user_test::set_handler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_CAPTURECHANGED && inside_call) capture_seen.push_back(GetCapture());
        return false;
    });

    // Nobody held the capture before, so this sends no notice.
    EXPECT_EQ(SetCapture(first), nullptr);
    inside_call = true;
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_TRUE(ReleaseCapture());
    inside_call = false;

    // lParam names the new holder, and is 0 when the capture is released.
    EXPECT_EQ(message_log().of(WM_CAPTURECHANGED),
              (std::vector<user_test::Logged>{
                  {first, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(second)},
                  {second, WM_CAPTURECHANGED, 0, 0}}));
    // When the loser is told, GetCapture already reports the new state: second for the first
    // notice and null for the second.
    EXPECT_EQ(capture_seen, (std::vector<HWND>{second, nullptr}));
    // The release above left no holder, so this adds no notice to the two already logged. The next
    // call adds the third.
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(SetCapture(first), first);
    // Windows tells a window taking the capture it already holds, with itself as the new holder.
    EXPECT_EQ(message_log().of(WM_CAPTURECHANGED).size(), 3u);
    EXPECT_EQ(message_log().of(WM_CAPTURECHANGED).back(),
              (user_test::Logged{first, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(first)}));
    // Releasing a capture nobody holds tells nobody.
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_TRUE(ReleaseCapture());
    // Only the first of the two releases had a holder to tell, so the count goes from 3 to 4.
    EXPECT_EQ(message_log().of(WM_CAPTURECHANGED).size(), 4u);
}

TEST_F(MessageLoop, FocusMovesWithKillThenSet) {
    const HWND parent = user_test::create_top_level(0, 0, 100, 100);
    const HWND first = user_test::create_child(parent, 1, 0, 0, 10, 10);
    const HWND second = user_test::create_child(parent, 2, 20, 0, 10, 10);
    SetFocus(first);
    // Drops what creating the windows and the first SetFocus logged, because the whole log is
    // compared below.
    message_log().clear();

    EXPECT_EQ(SetFocus(second), first);

    // Each message names the other window: the loser learns who gains the focus, and the winner
    // who had it.
    EXPECT_EQ(message_log().entries(),
              (std::vector<user_test::Logged>{
                  {first, WM_KILLFOCUS, reinterpret_cast<WPARAM>(second), 0},
                  {second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first), 0}}));
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(MessageLoop, KeysGoToTheFocusAndTranslateToCharacters) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    ScriptedInput input({user_test::key('A'), user_test::key(VK_LEFT)});

    run();

    // The character arrives between the key's down and up because TranslateMessage posts it while
    // the press is being handled. The arrow key has no character, so it gives only two messages.
    EXPECT_EQ(message_log().only({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (Sequence{{window, WM_KEYDOWN},
                                                                             {window, WM_CHAR},
                                                                             {window, WM_KEYUP},
                                                                             {window, WM_KEYDOWN},
                                                                             {window, WM_KEYUP}}));
    // No shift key is held, so the key 'A' gives a small letter.
    EXPECT_EQ(message_log().of(WM_CHAR)[0].wparam, static_cast<WPARAM>(u'a'));
}

TEST_F(MessageLoop, DisabledWindowGetsNoStylus) {
    const HWND window = user_test::create_top_level(0, 0, 100, 100);
    EnableWindow(window, FALSE);
    ScriptedInput input(user_test::tap(10, 10));

    run();

    EXPECT_TRUE(message_log().of(WM_LBUTTONDOWN).empty());
}

// The owner of a modal dialog is disabled; its controls must not answer taps either.
TEST_F(MessageLoop, ControlsOfADisabledWindowGetNoStylus) {
    const HWND disabled = user_test::create_top_level(0, 0, 100, 100);
    // The child itself is never disabled, so testing only the window under the stylus would let
    // this tap through; its parent has to be considered too.
    user_test::create_child(disabled, 1, 0, 0, 50, 50);
    EnableWindow(disabled, FALSE);
    const HWND enabled = user_test::create_top_level(200, 0, 100, 100);
    const HWND control = user_test::create_child(enabled, 1, 0, 0, 50, 50);
    auto steps = user_test::tap(10, 10);
    // The second tap lands on a control whose parent is enabled. It proves that the input was
    // delivered and that only the first tap was held back.
    const auto second = user_test::tap(210, 10);
    steps.insert(steps.end(), second.begin(), second.end());
    ScriptedInput input(steps);

    run();

    const auto presses = message_log().of(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].window, control);
}

TEST_F(MessageLoop, PressOnTheCaptionIsANonClientPress) {
    const HWND window =
        user_test::create_top_level(0, 0, 100, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    // A height of 10 lies within the caption bar, so the press is reported with the hit-test code
    // in wParam and no client press follows.
    ScriptedInput input(user_test::tap(50, 10));

    run();

    ASSERT_EQ(message_log().of(WM_NCLBUTTONDOWN).size(), 1u);
    EXPECT_EQ(message_log().of(WM_NCLBUTTONDOWN)[0].window, window);
    EXPECT_EQ(message_log().of(WM_NCLBUTTONDOWN)[0].wparam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_TRUE(message_log().of(WM_LBUTTONDOWN).empty());
}

TEST_F(MessageLoop, TappingAnInactiveWindowActivatesIt) {
    const HWND left = user_test::create_top_level(0, 0, 100, 100);
    const HWND right = user_test::create_top_level(200, 0, 100, 100);
    // The window created last is active, so the tap on the left one has something to change.
    ASSERT_EQ(GetActiveWindow(), right);
    ScriptedInput input(user_test::tap(10, 10));

    run();

    EXPECT_EQ(GetActiveWindow(), left);
    EXPECT_EQ(GetFocus(), left);
}

TEST_F(MessageLoop, FramesAreAnnouncedAfterPaintingBeforeWaiting) {
    user_test::create_top_level(0, 0, 100, 100);
    ScriptedInput input(user_test::tap(10, 10));

    run();

    // The window is painted once and the tap changes nothing on the screen, so the later waits
    // announce no further frame.
    EXPECT_EQ(input.frames(), 1);
}

// While a program of the host holds the screen the panel shows what it drew and takes no input,
// until it is switched off.
TEST_F(MessageLoop, PassingTimeShowsTheFrameTakesNoInputAndNoticesTheSwitchOff) {
    user_test::create_top_level(0, 0, 100, 100);
    // Painting is finished before the input source exists, which leaves the drawn frame still to
    // be announced by the first pass_time.
    user_test::pump();
    ScriptedInput input(user_test::tap(10, 10));
    platform::user::WindowManager& windows = panel.panel().windows();

    EXPECT_TRUE(windows.pass_time(std::chrono::milliseconds(20)));
    EXPECT_EQ(input.frames(), 1);
    // Nothing new was drawn, so this call adds no frame, as the last check confirms.
    EXPECT_TRUE(windows.pass_time(std::chrono::milliseconds(20)));
    EXPECT_TRUE(panel.events("power_off").empty());
    // The tap lasts for two calls. The third finds the input at its end, records the switch-off
    // and returns false so that the host can stop.
    EXPECT_FALSE(windows.pass_time(std::chrono::milliseconds(20)));
    EXPECT_EQ(panel.events("power_off").size(), 1u);

    MSG message;
    EXPECT_FALSE(GetMessageW(&message, NULL, 0, 0));
    // The tap was used up without reaching the window, and is not delivered afterwards either.
    EXPECT_TRUE(message_log().of(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(input.frames(), 1);
}

// The pause is in milliseconds between the first two taps; dx and dy move the second and third
// taps away from the first.
struct DoubleClickCase {
    const char* name;
    bool class_wants;
    DWORD pause;
    int dx;
    int dy;
    bool double_click;
};

class DoubleClicks : public MessageLoop, public ::testing::WithParamInterface<DoubleClickCase> {};

// Three taps are made, the last two at the same place without a pause. For at_once the presses are
// single, double, single; for too_late they are single, single, double; a class that does not ask
// for double clicks gets three single ones.
TEST_P(DoubleClicks, SecondPressBecomesADoubleClickWhenCloseInTimeAndPlace) {
    const DoubleClickCase& c = GetParam();
    user_test::create_top_level(
        0, 0, 200, 200, WS_POPUP | WS_VISIBLE, 0,
        c.class_wants ? user_test::double_click_class : user_test::test_class);
    std::vector<Step> steps = user_test::tap(50, 50);
    steps.push_back(user_test::Pause{c.pause});
    for (const Step& step : user_test::tap(50 + c.dx, 50 + c.dy)) steps.push_back(step);
    for (const Step& step : user_test::tap(50 + c.dx, 50 + c.dy)) steps.push_back(step);
    ScriptedInput input(std::move(steps));

    run();

    const auto presses = message_log().only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    // Must hold before the presses are indexed below.
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].second, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(presses[1].second,
              static_cast<UINT>(c.double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN));
    // A third press right after a double click starts a new pair; after a single press it
    // completes one.
    EXPECT_EQ(
        presses[2].second,
        static_cast<UINT>(c.class_wants && !c.double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN));
}

// Both limits are inclusive: 500 ms and 4 pixels in either direction still count, while 501 ms or
// 5 pixels do not. Each failing case breaks one condition only, so it shows which one was missed.
const DoubleClickCase double_click_cases[] = {
    {"at_once", true, 0, 0, 0, true},
    {"at_the_time_limit", true, 500, 0, 0, true},
    {"too_late", true, 501, 0, 0, false},
    {"at_the_distance_limit", true, 0, 4, -4, true},
    {"too_far_across", true, 0, 5, 0, false},
    {"too_far_down", true, 0, 0, 5, false},
    {"class_without_double_clicks", false, 0, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Presses, DoubleClicks, ::testing::ValuesIn(double_click_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Programs read the limit through this call, so it has to agree with the 500 and 501 of the cases
// above.
TEST_F(MessageLoop, DoubleClickTimeIsHalfASecond) {
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
