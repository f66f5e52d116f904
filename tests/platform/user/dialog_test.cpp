// Dialog boxes: templates, dialog units, WM_INITDIALOG and the focus, the modal loop and the
// dialog keys.
#include <windows.h>

#include "dialog_builder.h"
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
    EXPECT_EQ(client.right, 160 * base.cx / 4);
    EXPECT_EQ(client.bottom, 80 * base.cy / 8);
    RECT window;
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.left, 10 * base.cx / 4);
    EXPECT_EQ(window.top, 20 * base.cy / 8);
    const HWND third = GetDlgItem(dialog, third_button);
    RECT place;
    GetWindowRect(third, &place);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 95 * base.cx / 4);
    EXPECT_EQ(place.top, 30 * base.cy / 8);
    EXPECT_EQ(place.right - place.left, 40 * base.cx / 4);
    EXPECT_EQ(place.bottom - place.top, 14 * base.cy / 8);
    RECT units{4, 8, 8, 16};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.left, base.cx);
    EXPECT_EQ(units.top, base.cy);
}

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
    const int x = 10 * base.cx / 4 + frame + 50 * base.cx / 4 + 5;
    const int y = 20 * base.cy / 8 + frame + GetSystemMetrics(SM_CYCAPTION) + 30 * base.cy / 8 + 5;
    ScriptedInput input(user_test::tap(x, y));

    EXPECT_EQ(DialogBoxIndirectParamW(NULL, bytes.get(), NULL, test_dialog_proc, 0), second_button);
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(second_button, BN_CLICKED)}));
}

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

const KeyCase key_cases[] = {
    {"return_presses_the_focused_push_button", {VK_RETURN}, 0, {first_button}, first_button},
    {"escape_gives_cancel", {VK_ESCAPE}, IDCANCEL, {first_button}, IDCANCEL},
    {"tab_skips_what_is_no_tab_stop",
     {VK_TAB, VK_TAB, VK_ESCAPE},
     IDCANCEL,
     {first_button, third_button, first_button},
     IDCANCEL},
};

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys, ::testing::ValuesIn(key_cases),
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
