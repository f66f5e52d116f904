// Message boxes: recorded, drawn by the panel, answered at once without input, and modal with it.
#include <windows.h>

#include "platform/user/message_boxes.h"
#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using user_test::ScriptedInput;

// What a check saw of the box while it was up.
struct Seen {
    // A null box means the look step never ran, as the constructor puts these defaults back before
    // each test.
    HWND box = nullptr;
    RECT place{};
    int focus_id = 0;
    LONG focus_style = 0;
    RECT text_place{};
    // Starts as true so that the check for a disabled owner fails if nobody looked.
    bool owner_enabled = true;
};
Seen seen;
HWND owner_window = nullptr;

// Runs as a scripted step while MessageBoxW is still waiting, when the box is the active window.
// The box is destroyed before that call returns, so what the test needs is copied out here.
void look_at_the_box() {
    seen.box = GetActiveWindow();
    GetWindowRect(seen.box, &seen.place);
    seen.focus_id = GetDlgCtrlID(GetFocus());
    seen.focus_style = GetWindowLongW(GetFocus(), GWL_STYLE);
    // The box's text control has the id -1.
    GetWindowRect(GetDlgItem(seen.box, -1), &seen.text_place);
    if (owner_window) seen.owner_enabled = IsWindowEnabled(owner_window);
}

class MessageBoxes : public ::testing::Test {
protected:
    // The panel member is built before this body runs, so it already exists when the classes are
    // registered.
    MessageBoxes() {
        user_test::register_test_classes();
        seen = Seen{};
        owner_window = nullptr;
    }
    testing_support::PanelTest panel;
};

// No ScriptedInput is created, so the panel has no input source and the call cannot wait for a
// key.
TEST_F(MessageBoxes, WithoutInputTheBoxIsDrawnRecordedAndAnsweredAtOnce) {
    EXPECT_EQ(MessageBoxW(NULL, u"Cannot Load ICF1:", u"InfoConfig", MB_OK), IDOK);

    const auto boxes = panel.events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (platform::trace::Event{{"event", "message_box"},
                                                {"text", "Cannot Load ICF1:"},
                                                {"caption", "InfoConfig"},
                                                {"type", 0}}));
    const auto windows = panel.events("window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["title"], "InfoConfig");
    const int x = windows[0]["x"];
    const int y = windows[0]["y"];
    const int width = windows[0]["width"];
    const int height = windows[0]["height"];
    // The box is centred on an 800 by 480 screen with integer division: a width of 301 would give
    // x = 499 / 2 = 249.
    EXPECT_EQ(x, (800 - width) / 2);
    EXPECT_EQ(y, (480 - height) / 2);
    // The screen still shows it: nothing has painted since it went.
    EXPECT_EQ(user_test::screen_rgb(x + width - 10, y + 5),
              user_test::on_screen(GetSysColor(COLOR_ACTIVECAPTION)));
    // The desktop has no child left, so the box itself is gone although its pixels and its record
    // remain.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
    EXPECT_EQ(panel.panel().message_boxes().shown().size(), 1u);
}

TEST_F(MessageBoxes, BoxIsWideEnoughForItsCaption) {
    const std::u16string caption = u"A rather long caption over a short text";
    // The text is a single letter, so only the caption can make the box this wide.
    MessageBoxW(NULL, u"x", caption.c_str(), MB_OK);

    const HDC dc = CreateCompatibleDC(NULL);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    DeleteDC(dc);
    const int width = panel.events("window").at(0)["width"];
    EXPECT_GT(width, extent.cx);
}

TEST_F(MessageBoxes, WithoutInputTheFirstButtonAnswers) {
    EXPECT_EQ(MessageBoxW(NULL, u"Again?", u"Question", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxW(NULL, u"Again?", u"Question", MB_RETRYCANCEL), IDRETRY);
}

// The owner spans 400 to 700 across and 200 to 400 down, so its centre is (550, 300). The
// tolerance of 1 allows for halving an odd size.
TEST_F(MessageBoxes, BoxOverItsOwnerHasTheFocusOnOkAndKeepsTheOwnerDisabled) {
    owner_window = user_test::create_top_level(400, 200, 300, 200);
    // Looking has to come before Return, because Return closes the box.
    ScriptedInput input({look_at_the_box, user_test::key(VK_RETURN)});

    EXPECT_EQ(MessageBoxW(owner_window, u"Done", u"Panel", MB_OK), IDOK);

    EXPECT_NEAR((seen.place.left + seen.place.right) / 2, 550, 1);
    EXPECT_NEAR((seen.place.top + seen.place.bottom) / 2, 300, 1);
    EXPECT_EQ(seen.focus_id, IDOK);
    EXPECT_EQ(seen.focus_style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_FALSE(seen.owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner_window));
    EXPECT_EQ(GetActiveWindow(), owner_window);
    EXPECT_FALSE(IsWindow(seen.box));
}

TEST_F(MessageBoxes, LongTextIsWrappedBetweenWords) {
    ScriptedInput input({look_at_the_box, user_test::key(VK_RETURN)});
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"word ";

    MessageBoxW(NULL, text.c_str(), u"Long", MB_OK);

    // Three quarters of the screen is 600, and 40 more is allowed for what surrounds the text, so
    // 640 is the limit.
    EXPECT_LE(seen.place.right - seen.place.left, 800 * 3 / 4 + 40);
    const HDC dc = CreateCompatibleDC(NULL);
    SIZE line{};
    GetTextExtentPoint32W(dc, u"word", 4, &line);
    DeleteDC(dc);
    // Forty words that keep to that width need more than one line, so the text control must be at
    // least two lines high.
    EXPECT_GE(seen.text_place.bottom - seen.text_place.top, 2 * line.cy);
}

struct AnswerCase {
    const char* name;
    UINT type;
    std::vector<unsigned> keys;
    int answer;
};

class MessageBoxAnswers : public MessageBoxes, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswers, KeysPressTheButtons) {
    std::vector<user_test::Step> steps;
    for (unsigned key : GetParam().keys) steps.push_back(user_test::key(key));
    ScriptedInput input(std::move(steps));

    EXPECT_EQ(MessageBoxW(NULL, u"Choose", u"Box", GetParam().type), GetParam().answer);
    // If the keys had left the box open, the script would run out, switch the panel off and answer
    // with the first button. That would hide a failure in cases such as abort_first, where the
    // first button is the expected answer.
    EXPECT_TRUE(panel.events("power_off").empty());
}

// In escape_means_nothing_to_yes_no there is no Cancel button for Escape to press, so the focus
// stays on Yes, Tab moves it to No and Return presses No.
const AnswerCase answer_cases[] = {
    {"ok_by_return", MB_OK, {VK_RETURN}, IDOK},
    {"ok_by_escape", MB_OK, {VK_ESCAPE}, IDOK},
    {"cancel_by_escape", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
    {"cancel_by_tab_and_return", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
    {"escape_means_nothing_to_yes_no", MB_YESNO, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDNO},
    {"second_default_button", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
    {"yes_no_cancel_by_escape", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
    {"abort_first", MB_ABORTRETRYIGNORE, {VK_RETURN}, IDABORT},
};

INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxAnswers, ::testing::ValuesIn(answer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty script differs from having no source: the box still gets its first button's answer, but
// the end of the input also switches the panel off.
TEST_F(MessageBoxes, InputRunningOutAnswersWithTheFirstButton) {
    ScriptedInput input({});
    EXPECT_EQ(MessageBoxW(NULL, u"Bye", u"Off", MB_OKCANCEL), IDOK);
    EXPECT_EQ(panel.events("power_off").size(), 1u);
}

}  // namespace
