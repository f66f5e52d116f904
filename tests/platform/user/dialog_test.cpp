// Dialog boxes: templates, dialog units, WM_INITDIALOG and the focus, the modal loop and the
// dialog keys.
#include <windows.h>

#include "dialog_builder.h"
#include "platform/user/dialog_manager.h"
#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using user_test::DialogBytes;
using user_test::DialogSpec;
using user_test::ItemSpec;
using user_test::message_log;
using user_test::ScriptedInput;

constexpr int first_button = 101;
constexpr int second_button = 102;
constexpr int third_button = 103;

// What the test dialog procedure does.
BOOL init_answer = TRUE;
int init_focus = 0;
INT_PTR end_in_init = 0;
std::vector<int> focus_seen;
std::vector<WPARAM> commands;

void note_focus() {
    focus_seen.push_back(GetDlgCtrlID(GetFocus()));
}

INT_PTR CALLBACK test_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    user_test::message_log().add(dialog, message, wparam, lparam);
    switch (message) {
        case WM_INITDIALOG:
            if (init_focus) SetFocus(GetDlgItem(dialog, init_focus));
            if (end_in_init) EndDialog(dialog, end_in_init);
            return init_answer;
        case WM_COMMAND:
            commands.push_back(wparam);
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL ||
                LOWORD(wparam) == second_button)
                EndDialog(dialog, LOWORD(wparam));
            return TRUE;
        default:
            return FALSE;
    }
}

// Three push buttons after a label; the second one is no tab stop.
DialogSpec three_buttons(DWORD extra_style = 0) {
    return DialogSpec{
        DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | extra_style,
        10,
        20,
        160,
        80,
        u"Buttons",
        9,
        u"Tahoma",
        {{99, user_test::static_class, u"Pick one", WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 100, 10},
         {first_button, user_test::button_class, u"First", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5,
          30, 40, 14},
         {second_button, user_test::button_class, u"Second", WS_CHILD | WS_VISIBLE, 50, 30, 40, 14},
         {third_button, user_test::button_class, u"Third", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 95,
          30, 40, 14}}};
}

SIZE base_units_of(WORD points, const char16_t* face) {
    LOGFONTW logfont{};
    logfont.lfHeight = -((points * 96 + 36) / 72);
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = 1;
    std::u16string(face).copy(logfont.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&logfont);
    const HDC dc = CreateCompatibleDC(NULL);
    SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    DeleteDC(dc);
    DeleteObject(font);
    return {(size.cx / 26 + 1) / 2, size.cy};
}

// Dialog units become pixels as MulDiv makes them: rounded to the nearest pixel, so 10 units of
// a 7 px base are 17.5 px and come out as 18.
int pixels(int units, LONG base, int units_per_base) {
    return static_cast<int>((2 * units * base + units_per_base) / (2 * units_per_base));
}

class Dialogs : public ::testing::Test {
protected:
    Dialogs() {
        user_test::register_test_classes();
        init_answer = TRUE;
        init_focus = 0;
        end_in_init = 0;
        focus_seen.clear();
        commands.clear();
    }
    testing_support::PanelTest panel;
};

TEST_F(Dialogs, TemplateIsLaidOutInUnitsOfItsFont) {
    const DialogBytes bytes(three_buttons());
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    const SIZE base = base_units_of(9, u"Tahoma");
    ASSERT_GT(base.cx, 0);

    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, pixels(160, base.cx, 4));
    EXPECT_EQ(client.bottom, pixels(80, base.cy, 8));
    RECT window;
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.left, pixels(10, base.cx, 4));
    EXPECT_EQ(window.top, pixels(20, base.cy, 8));
    const HWND third = GetDlgItem(dialog, third_button);
    RECT place;
    GetWindowRect(third, &place);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, pixels(95, base.cx, 4));
    EXPECT_EQ(place.top, pixels(30, base.cy, 8));
    EXPECT_EQ(place.right - place.left, pixels(40, base.cx, 4));
    EXPECT_EQ(place.bottom - place.top, pixels(14, base.cy, 8));
    RECT units{4, 8, 8, 16};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.left, base.cx);
    EXPECT_EQ(units.top, base.cy);
}

// Windows converts each edge with MulDiv, which answers -1 for a result an int cannot hold.
TEST_F(Dialogs, MapDialogRectRoundsEachEdgeToTheNearestPixel) {
    const DialogBytes bytes(three_buttons());
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    const SIZE base = base_units_of(9, u"Tahoma");
    ASSERT_EQ(base.cx, 7);
    ASSERT_EQ(base.cy, 14);

    RECT rect{1, 1, 0x7FFFFFFF, 3};
    EXPECT_TRUE(MapDialogRect(dialog, &rect));

    EXPECT_EQ(rect.left, 2);    // 1.75
    EXPECT_EQ(rect.top, 2);     // 1.75
    EXPECT_EQ(rect.right, -1);  // past the range of an int
    EXPECT_EQ(rect.bottom, 5);  // 5.25
}

struct UnitsCase {
    const char* name;
    platform::gdi::Rect units;
    platform::gdi::Size base;
    platform::gdi::Rect pixels;
};

class DialogUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

// Windows places template controls with MulDiv: each of x, y, width and height is rounded to
// the nearest pixel, halves away from zero, where truncating would lose up to a pixel.
TEST_P(DialogUnitsTest, RoundToTheNearestPixel) {
    EXPECT_EQ(platform::user::dialog_units_to_pixels(GetParam().units, GetParam().base),
              GetParam().pixels);
}

using platform::gdi::Rect;
const UnitsCase units_cases[] = {
    // The setup dialog's path label, 138 x 14 units in a 7 x 13 base: 241.5 x 22.75 px.
    {"PathLabel", Rect::from_size(7, 55, 138, 14), {7, 13}, Rect::from_size(12, 89, 242, 23)},
    {"HalvesGoUp", Rect::from_size(1, 1, 1, 1), {6, 12}, Rect::from_size(2, 2, 2, 2)},
    {"NegativeHalvesGoDown", Rect::from_size(-1, -1, 3, 3), {6, 12}, Rect::from_size(-2, -2, 5, 5)},
    {"WholeUnitsStayWhole", Rect::from_size(4, 8, 8, 16), {7, 14}, Rect::from_size(7, 14, 14, 28)},
};

INSTANTIATE_TEST_SUITE_P(Units, DialogUnitsTest, ::testing::ValuesIn(units_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, FaceThatIsNotInstalledFallsBackToTheSystemFace) {
    DialogSpec spec = three_buttons();
    spec.points = 14;
    spec.face = u"???";
    const DialogBytes bytes(spec);
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);

    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    const SIZE system_face = base_units_of(14, u"Tahoma");
    EXPECT_EQ(units.right, system_face.cx);
    EXPECT_EQ(units.bottom, system_face.cy);
    EXPECT_NE(units.bottom, base_units_of(9, u"Tahoma").cy);
}

TEST_F(Dialogs, ClassicTemplatesWorkToo) {
    const DialogBytes bytes(three_buttons(), false);
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    WCHAR text[16];
    GetDlgItemTextW(dialog, third_button, text, 16);
    EXPECT_EQ(std::u16string(text), u"Third");
}

TEST_F(Dialogs, CentredDialogSitsInTheMiddleOfTheScreen) {
    const DialogBytes bytes(three_buttons(DS_CENTER));
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    RECT window;
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.left, (800 - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (480 - (window.bottom - window.top)) / 2);
}

TEST_F(Dialogs, ControlsComeFromTheItemsWithTheDialogFont) {
    const DialogBytes bytes(three_buttons());
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    const HWND label = GetDlgItem(dialog, 99);
    const HWND first = GetDlgItem(dialog, first_button);

    WNDCLASSW info{};
    GetClassInfoW(NULL, WC_STATIC, &info);
    EXPECT_EQ(GetWindowLongPtrW(label, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(info.lpfnWndProc));
    EXPECT_NE(GetWindowLongW(first, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(GetParent(first), dialog);
    const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendMessageW(first, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), label);
}

TEST_F(Dialogs, InitDialogGetsTheParameterAndTheFocusGoesToTheFirstTabStop) {
    const DialogBytes bytes(three_buttons(WS_VISIBLE));
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 1234);

    const auto inits = message_log().of(WM_INITDIALOG);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].lparam, 1234);
    EXPECT_EQ(inits[0].wparam, reinterpret_cast<WPARAM>(GetDlgItem(dialog, first_button)));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, first_button));
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(Dialogs, InitDialogAnsweringFalseKeepsTheFocusItChose) {
    init_answer = FALSE;
    init_focus = third_button;
    const DialogBytes bytes(three_buttons(WS_VISIBLE));
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, third_button));
}

TEST_F(Dialogs, ItemOfAnUnknownClassFailsTheDialogUnlessAskedNotTo) {
    DialogSpec spec = three_buttons();
    spec.items.push_back({104, 0, u"", WS_CHILD, 0, 0, 1, 1, u"NoSuchControl"});
    EXPECT_EQ(CreateDialogIndirectParamW(NULL, DialogBytes(spec).get(), NULL, test_dialog_proc, 0),
              nullptr);
    spec.style |= DS_NOFAILCREATE;
    const HWND dialog =
        CreateDialogIndirectParamW(NULL, DialogBytes(spec).get(), NULL, test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 104), nullptr);
}

TEST_F(Dialogs, MissingResourceTemplateFailsTheDialogBox) {
    EXPECT_EQ(DialogBoxParamW(NULL, MAKEINTRESOURCEW(999), NULL, test_dialog_proc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamW(NULL, NULL, NULL, test_dialog_proc, 0), -1);
}

TEST_F(Dialogs, DialogEndedWhileStartingReturnsAtOnce) {
    end_in_init = 42;
    const DialogBytes bytes(three_buttons());
    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), 42);
    EXPECT_TRUE(panel.events("window").empty());
}

// The program's modal dialogs are traced once they have gone, in the order they ran: the
// template's ID (0 for one in memory), whether it could be made, and the result. The panel's own
// dialogs are not the program's.
TEST_F(Dialogs, ProgramsModalDialogsAreTracedOnceGone) {
    end_in_init = 42;
    const DialogBytes bytes(three_buttons());
    DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    DialogBoxParamW(NULL, MAKEINTRESOURCEW(999), NULL, test_dialog_proc, 0);
    DialogBoxIndirectParamW(NULL, NULL, NULL, test_dialog_proc, 0);
    MessageBoxW(NULL, u"Panel's own", u"Box", MB_OK);

    const auto dialogs = panel.events("dialog");
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].dump(), R"({"event":"dialog","template":0,"ok":true,"result":42})");
    EXPECT_EQ(dialogs[1].dump(), R"({"event":"dialog","template":999,"ok":false,"result":-1})");
    EXPECT_EQ(dialogs[2].dump(), R"({"event":"dialog","template":0,"ok":false,"result":-1})");
}

TEST_F(Dialogs, ModalDialogDisablesItsOwnerUntilItEnds) {
    const HWND owner = user_test::create_top_level(0, 0, 800, 480);
    const DialogBytes bytes(three_buttons());
    static HWND owner_seen;
    owner_seen = owner;
    static std::vector<bool> owner_enabled;
    owner_enabled.clear();
    ScriptedInput input(
        {[] { owner_enabled.push_back(IsWindowEnabled(owner_seen)); }, user_test::key(VK_ESCAPE)});

    const INT_PTR result = DialogBoxIndirectParamW(NULL, bytes.get(), owner, test_dialog_proc, 0);

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(owner_enabled, (std::vector<bool>{false}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner);
}

TEST_F(Dialogs, TappingAButtonSendsItsCommand) {
    const DialogBytes bytes(three_buttons(DS_ABSALIGN));
    const SIZE base = base_units_of(9, u"Tahoma");
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int x = pixels(10, base.cx, 4) + frame + pixels(50, base.cx, 4) + 5;
    const int y = pixels(20, base.cy, 8) + frame + GetSystemMetrics(SM_CYCAPTION) +
                  pixels(30, base.cy, 8) + 5;
    ScriptedInput input(user_test::tap(x, y));

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), second_button);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(second_button, BN_CLICKED)}));
}

// Every WM_COMMAND that reaches a program's dialog is traced with the notification it carries:
// a button's double click and its focus reach the dialog as commands too.
struct TracedCommandCase {
    const char* name;
    DWORD style;  // of the third button
    int taps;
    std::vector<int> notifications;
};

class TracedCommands : public Dialogs, public ::testing::WithParamInterface<TracedCommandCase> {};

TEST_P(TracedCommands, CarryTheirNotification) {
    DialogSpec spec = three_buttons(DS_ABSALIGN);
    spec.items[3].style = WS_CHILD | WS_VISIBLE | GetParam().style;
    const DialogBytes bytes(spec);
    const SIZE base = base_units_of(9, u"Tahoma");
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int x = pixels(10, base.cx, 4) + frame + pixels(95, base.cx, 4) + 5;
    const int y = pixels(20, base.cy, 8) + frame + GetSystemMetrics(SM_CYCAPTION) +
                  pixels(30, base.cy, 8) + 5;
    std::vector<user_test::Step> steps;
    for (int tap = 0; tap < GetParam().taps; ++tap)
        for (const user_test::Step& step : user_test::tap(x, y)) steps.push_back(step);
    steps.push_back(user_test::key(VK_ESCAPE));
    ScriptedInput input(std::move(steps));

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), IDCANCEL);
    std::vector<int> traced;
    for (const auto& event : panel.events("command"))
        if (event.value("id", 0) == third_button) traced.push_back(event.value("notification", -1));
    EXPECT_EQ(traced, GetParam().notifications);
}

const TracedCommandCase traced_command_cases[] = {
    {"tap_on_a_push_button", BS_PUSHBUTTON, 1, {BN_CLICKED}},
    {"double_tap_on_a_push_button", BS_PUSHBUTTON, 2, {BN_CLICKED, BN_CLICKED}},
    {"double_tap_on_an_owner_drawn_button", BS_OWNERDRAW, 2, {BN_CLICKED, BN_DOUBLECLICKED}},
    {"double_tap_on_a_notifying_button",
     BS_PUSHBUTTON | BS_NOTIFY,
     2,
     {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED, BN_KILLFOCUS}},
};

INSTANTIATE_TEST_SUITE_P(Taps, TracedCommands, ::testing::ValuesIn(traced_command_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    std::vector<unsigned> keys;
    INT_PTR result;
    std::vector<int> focus;  // seen before each key
    WORD command;            // the one the dialog got
};

class DialogKeys : public Dialogs, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, DialogKeysPressTheirButtons) {
    const DialogBytes bytes(three_buttons());
    std::vector<user_test::Step> steps;
    for (unsigned key : GetParam().keys) {
        steps.push_back(note_focus);
        steps.push_back(user_test::key(key));
    }
    ScriptedInput input(std::move(steps));

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0),
              GetParam().result);
    EXPECT_EQ(focus_seen, GetParam().focus);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(GetParam().command, BN_CLICKED)}));
}

// A push button the dialog gave the focus at its start is no default one: Return gives IDOK.
// Tab makes the push button it reaches look the default one, and Return then presses it.
const KeyCase key_cases[] = {
    {"return_on_the_first_push_button_gives_ok", {VK_RETURN}, IDOK, {first_button}, IDOK},
    {"return_presses_the_push_button_tab_reached",
     {VK_TAB, VK_RETURN},
     0,
     {first_button, third_button},
     third_button},
    {"escape_gives_cancel", {VK_ESCAPE}, IDCANCEL, {first_button}, IDCANCEL},
    {"tab_skips_what_is_no_tab_stop",
     {VK_TAB, VK_TAB, VK_ESCAPE},
     IDCANCEL,
     {first_button, third_button, first_button},
     IDCANCEL},
};

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Arrow keys: groups of controls, each begun by WS_GROUP. Group A has a disabled and a hidden
// button, group B automatic radio buttons, group C a control that wants the arrows and one that
// wants nothing, group D one radio button alone.
constexpr int a1 = 201, a2 = 202, a3_disabled = 203, a4_hidden = 204, a5 = 205;
constexpr int r1 = 211, r2 = 212, r3 = 213;
constexpr int c_wants_arrows = 221, c_plain = 222;
constexpr int d_alone = 231;

DialogSpec arrow_groups() {
    constexpr DWORD shown = WS_CHILD | WS_VISIBLE;
    constexpr DWORD radio = shown | BS_AUTORADIOBUTTON;
    return DialogSpec{
        DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
        0,
        0,
        200,
        120,
        u"Groups",
        9,
        u"Tahoma",
        {{a1, user_test::button_class, u"A1", shown | WS_GROUP | WS_TABSTOP, 5, 5, 30, 14},
         {a2, user_test::button_class, u"A2", shown, 40, 5, 30, 14},
         {a3_disabled, user_test::button_class, u"A3", shown | WS_DISABLED, 75, 5, 30, 14},
         {a4_hidden, user_test::button_class, u"A4", WS_CHILD, 110, 5, 30, 14},
         {a5, user_test::button_class, u"A5", shown, 145, 5, 30, 14},
         {r1, user_test::button_class, u"R1", radio | WS_GROUP | WS_TABSTOP, 5, 25, 40, 12},
         {r2, user_test::button_class, u"R2", radio, 5, 40, 40, 12},
         {r3, user_test::button_class, u"R3", radio, 5, 55, 40, 12},
         {c_wants_arrows, 0, u"", shown | WS_GROUP | WS_TABSTOP, 60, 25, 40, 12,
          user_test::test_class},
         {c_plain, 0, u"", shown | WS_TABSTOP, 60, 40, 40, 12, user_test::test_class},
         {d_alone, user_test::button_class, u"D", radio | WS_GROUP | WS_TABSTOP, 110, 25, 40, 12}}};
}

// The keys the test-class controls were given, as "id:key", and the characters.
std::vector<std::string> keys_reaching_controls;
std::vector<std::string> characters_reaching_controls;

// The test class answers WM_GETDLGCODE with DefWindowProc's 0, except for the control that
// takes the arrows itself.
bool arrow_test_controls(HWND window, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
    if (message == WM_KEYDOWN)
        keys_reaching_controls.push_back(std::to_string(GetDlgCtrlID(window)) + ":" +
                                         std::to_string(wparam));
    if (message == WM_CHAR)
        characters_reaching_controls.push_back(std::to_string(GetDlgCtrlID(window)) + ":" +
                                               std::to_string(wparam));
    if (message != WM_GETDLGCODE || GetDlgCtrlID(window) != c_wants_arrows) return false;
    result = DLGC_WANTARROWS;
    return true;
}

struct ArrowCase {
    const char* name;
    std::vector<unsigned> keys;
    std::vector<int> focus;  // seen after each key
    std::vector<std::string> reached_controls = {};
};

class ArrowKeys : public Dialogs, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeys, MoveTheFocusWithinTheGroup) {
    keys_reaching_controls.clear();
    characters_reaching_controls.clear();
    user_test::set_handler(arrow_test_controls);
    const DialogBytes bytes(arrow_groups());
    std::vector<user_test::Step> steps;
    for (unsigned key : GetParam().keys) {
        steps.push_back(user_test::key(key));
        steps.push_back(note_focus);
    }
    steps.push_back(user_test::key(VK_ESCAPE));
    ScriptedInput input(std::move(steps));

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), IDCANCEL);
    EXPECT_EQ(focus_seen, GetParam().focus);
    EXPECT_EQ(keys_reaching_controls, GetParam().reached_controls);
}

const std::string right_key = std::to_string(VK_RIGHT);
const std::string left_key = std::to_string(VK_LEFT);

const ArrowCase arrow_cases[] = {
    {"right_goes_to_the_next_control", {VK_RIGHT}, {a2}},
    {"down_skips_the_disabled_and_the_hidden", {VK_DOWN, VK_DOWN}, {a2, a5}},
    {"right_wraps_round_within_the_group", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, {a2, a5, a1}},
    {"left_wraps_back_to_the_group_end", {VK_LEFT}, {a5}},
    {"up_skips_the_hidden_and_the_disabled", {VK_LEFT, VK_UP}, {a5, a2}},
    {"radio_group_wraps_on_its_own", {VK_TAB, VK_DOWN, VK_DOWN, VK_DOWN}, {r1, r2, r3, r1}},
    {"up_in_the_radio_group", {VK_TAB, VK_UP, VK_UP}, {r1, r3, r2}},
    {"a_control_that_wants_arrows_gets_them",
     {VK_TAB, VK_TAB, VK_RIGHT, VK_LEFT},
     {r1, c_wants_arrows, c_wants_arrows, c_wants_arrows},
     {std::to_string(c_wants_arrows) + ":" + right_key,
      std::to_string(c_wants_arrows) + ":" + left_key}},
    {"a_control_that_wants_none_lets_the_focus_move",
     {VK_TAB, VK_TAB, VK_TAB, VK_DOWN},
     {r1, c_wants_arrows, c_plain, c_wants_arrows}},
    {"a_control_alone_in_its_group_keeps_the_focus",
     {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RIGHT},
     {r1, c_wants_arrows, c_plain, d_alone, d_alone}},
};

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeys, ::testing::ValuesIn(arrow_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks of R1, R2, R3 and D each time they are looked at.
std::vector<std::vector<LRESULT>> radio_checks;

void note_radio_checks() {
    const HWND dialog = GetParent(GetFocus());
    std::vector<LRESULT> checks;
    for (int id : {r1, r2, r3, d_alone})
        checks.push_back(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
    radio_checks.push_back(checks);
}

TEST_F(Dialogs, ArrowsCheckTheAutomaticRadioButtonTheyReachAloneInItsGroup) {
    radio_checks.clear();
    const DialogBytes bytes(arrow_groups());
    ScriptedInput input(
        {[] { SendDlgItemMessageW(GetParent(GetFocus()), d_alone, BM_SETCHECK, BST_CHECKED, 0); },
         user_test::key(VK_TAB), note_radio_checks, user_test::key(VK_DOWN), note_radio_checks,
         user_test::key(VK_UP), note_radio_checks, user_test::key(VK_ESCAPE)});

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), IDCANCEL);
    // Tab only moves the focus; each arrow checks where it lands and unchecks the rest of the
    // radio group, not the radio button of the next group.
    EXPECT_EQ(radio_checks, (std::vector<std::vector<LRESULT>>{
                                {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED},
                                {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED},
                                {BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED}}));
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(r2, BN_CLICKED), MAKEWPARAM(r1, BN_CLICKED),
                                             MAKEWPARAM(IDCANCEL, BN_CLICKED)}));
}

// The arrows' key codes are also characters ('%' is VK_LEFT's); typed, they stay characters.
TEST_F(Dialogs, CharactersWithAnArrowsCodeReachTheControl) {
    keys_reaching_controls.clear();
    characters_reaching_controls.clear();
    user_test::set_handler(arrow_test_controls);
    const DialogBytes bytes(arrow_groups());
    ScriptedInput input({user_test::key(VK_TAB), user_test::key(VK_TAB), user_test::key(VK_TAB),
                         platform::input::Character{u'%'}, platform::input::Character{u'('},
                         note_focus, user_test::key(VK_ESCAPE)});

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), IDCANCEL);
    EXPECT_EQ(focus_seen, (std::vector<int>{c_plain}));
    EXPECT_EQ(characters_reaching_controls,
              (std::vector<std::string>{std::to_string(c_plain) + ":" + std::to_string(u'%'),
                                        std::to_string(c_plain) + ":" + std::to_string(u'(')}));
}

struct GroupItemCase {
    const char* name;
    int from;  // 0: no control
    bool previous;
    int expected;
};

class GroupItems : public Dialogs, public ::testing::WithParamInterface<GroupItemCase> {};

TEST_P(GroupItems, NextDlgGroupItemGoesRoundItsGroup) {
    const DialogBytes bytes(arrow_groups());
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    const HWND from = GetParam().from ? GetDlgItem(dialog, GetParam().from) : NULL;
    const HWND found = GetNextDlgGroupItem(dialog, from, GetParam().previous);
    EXPECT_EQ(GetDlgCtrlID(found), GetParam().expected);
    DestroyWindow(dialog);
}

const GroupItemCase group_item_cases[] = {
    {"next", a1, false, a2},
    {"next_skips_disabled_and_hidden", a2, false, a5},
    {"next_wraps_to_the_group_start", a5, false, a1},
    {"previous_wraps_to_the_group_end", a1, true, a5},
    {"previous_skips_hidden_and_disabled", a5, true, a2},
    {"from_a_disabled_control", a3_disabled, false, a5},
    {"from_a_hidden_control", a4_hidden, true, a2},
    {"last_of_a_group_before_the_next_group", r3, false, r1},
    {"first_of_a_group_after_the_one_before", r1, true, r3},
    {"control_class_makes_no_difference", c_plain, false, c_wants_arrows},
    {"alone_in_its_group_gives_itself", d_alone, false, d_alone},
    {"no_control_starts_before_the_first", 0, false, a1},
    {"no_control_going_back_starts_after_the_last", 0, true, d_alone},
};

INSTANTIATE_TEST_SUITE_P(Groups, GroupItems, ::testing::ValuesIn(group_item_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, ReturnOnALabelGivesTheDefaultButtonIdOk) {
    DialogSpec spec = three_buttons();
    for (ItemSpec& item : spec.items) item.style &= ~WS_TABSTOP;
    const DialogBytes bytes(spec);
    ScriptedInput input({user_test::key(VK_RETURN)});

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), IDOK);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)}));
}

TEST_F(Dialogs, InputRunningOutEndsTheDialogWithNoAnswer) {
    const HWND owner = user_test::create_top_level(0, 0, 800, 480);
    const DialogBytes bytes(three_buttons());
    ScriptedInput input({});

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), owner, test_dialog_proc, 0), 0);
    EXPECT_EQ(panel.events("power_off").size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner);
}

HBRUSH dialog_brush = nullptr;

INT_PTR CALLBACK coloured_dialog_proc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_CTLCOLORDLG ? reinterpret_cast<INT_PTR>(dialog_brush) : FALSE;
}

TEST_F(Dialogs, DialogBackgroundIsTheBrushOfItsColourRequest) {
    dialog_brush = CreateSolidBrush(RGB(255, 0, 255));
    const DialogBytes bytes(three_buttons(WS_VISIBLE | DS_CENTER));
    const HWND dialog =
        CreateDialogIndirectParamW(NULL, bytes.get(), NULL, coloured_dialog_proc, 0);
    user_test::pump();

    RECT client;
    GetClientRect(dialog, &client);
    POINT corner{client.right - 2, client.bottom - 2};
    ClientToScreen(dialog, &corner);
    EXPECT_EQ(user_test::screen_rgb(corner.x, corner.y), user_test::on_screen(RGB(255, 0, 255)));
    DestroyWindow(dialog);
    DeleteObject(dialog_brush);
}

}  // namespace
