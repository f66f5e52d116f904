// The dialog manager's keyboard order and default button on a window whose class is a dialog's:
// GetNextDlgTabItem and GetNextDlgGroupItem through groups and control parents, DM_SETDEFID,
// DM_GETDEFID and WM_NEXTDLGCTL with the push buttons' looks, and what IsDialogMessage does with
// Return and with a window that is gone.
#include <windows.h>

#include "dialog_builder.h"
#include "support/panel_fixture.h"
#include "window_testing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char16_t* dialog_class = u"VantrelTestDialogClass";

// The commands the dialog heard, as "id from control".
std::vector<std::string> commands_heard;
std::map<HWND, std::string> names;

std::string name_of(HWND window) {
    if (!window) return "none";
    const auto it = names.find(window);
    return it == names.end() ? "another window" : it->second;
}

LRESULT CALLBACK noting_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND)
        commands_heard.push_back(std::to_string(LOWORD(wparam)) + " from " +
                                 name_of(reinterpret_cast<HWND>(lparam)));
    return DefDlgProcW(dialog, message, wparam, lparam);
}

// A control as the layouts give it: its parent ("" for the dialog), class, styles and ID.
struct ControlSpec {
    const char* name;
    const char* parent;
    const char16_t* class_name;
    DWORD style;
    DWORD ex_style = 0;
    int id = 0;
};

constexpr DWORD shown = WS_VISIBLE;
constexpr DWORD stop = WS_VISIBLE | WS_TABSTOP;

class DialogNavigation : public ::testing::Test {
protected:
    DialogNavigation() {
        user_test::register_test_classes();
        commands_heard.clear();
        names.clear();
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = noting_dialog_proc;
        window_class.cbWndExtra = DLGWINDOWEXTRA;
        window_class.lpszClassName = dialog_class;
        RegisterClassW(&window_class);
        m_dialog = CreateWindowExW(0, dialog_class, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                   300, NULL, NULL, NULL, NULL);
        remember("dialog", m_dialog);
        remember("stranger", user_test::create_top_level(500, 0, 50, 50));
    }

    void build(const std::vector<ControlSpec>& controls) {
        int x = 0;
        for (const ControlSpec& spec : controls) {
            const HWND parent = *spec.parent ? window(spec.parent) : m_dialog;
            remember(spec.name,
                     CreateWindowExW(spec.ex_style, spec.class_name, u"", WS_CHILD | spec.style, x,
                                     0, 20, 20, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), NULL,
                                     NULL));
            x += 25;
        }
    }

    // "" stands for no window.
    HWND window(const std::string& name) const {
        if (name.empty()) return nullptr;
        const auto it = m_windows.find(name);
        return it == m_windows.end() ? nullptr : it->second;
    }

    void remember(const std::string& name, HWND handle) {
        ASSERT_NE(handle, nullptr) << name;
        m_windows[name] = handle;
        names[handle] = name;
    }

    testing_support::PanelTest panel;
    HWND m_dialog = nullptr;
    std::map<std::string, HWND> m_windows;
};

struct SearchCase {
    const char* name;
    const char* from;  // "" for no control
    bool previous;
    const char* found;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

// Tab stops: a label, a disabled and a hidden button, a control parent holding two, and a plain
// child holding one that navigation never enters.
const std::vector<ControlSpec> tab_layout = {
    {"label", "", WC_STATIC, shown},
    {"one", "", WC_BUTTON, stop},
    {"off", "", WC_BUTTON, stop | WS_DISABLED},
    {"box", "", user_test::test_class, stop, WS_EX_CONTROLPARENT},
    {"inner_one", "box", WC_BUTTON, stop},
    {"inner_two", "box", WC_BUTTON, stop},
    {"hidden", "", WC_BUTTON, WS_TABSTOP},
    {"three", "", WC_BUTTON, stop},
    {"plain", "", user_test::test_class, shown},
    {"unreached", "plain", WC_BUTTON, stop},
};

class TabItems : public DialogNavigation, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TabItems, GoRoundTheDialogThroughItsControlParents) {
    build(tab_layout);
    const SearchCase& c = GetParam();
    EXPECT_EQ(name_of(GetNextDlgTabItem(m_dialog, window(c.from), c.previous)), c.found);
}

const SearchCase tab_cases[] = {
    {"no_control_gives_the_first", "", false, "one"},
    // The device's dialog manager starts after the last control going back with none given.
    {"no_control_going_back_gives_the_last", "", true, "three"},
    {"the_dialog_stands_for_no_control", "dialog", false, "one"},
    {"first_going_back_goes_round_to_the_last", "one", true, "three"},
    {"last_going_on_goes_round_to_the_first", "three", false, "one"},
    {"into_a_control_parent", "one", false, "inner_one"},
    {"within_a_control_parent", "inner_one", false, "inner_two"},
    {"out_of_a_control_parent", "inner_two", false, "three"},
    {"back_into_a_control_parent", "three", true, "inner_two"},
    {"back_out_of_a_control_parent", "inner_one", true, "one"},
    {"from_the_control_parent_past_what_it_holds", "box", false, "three"},
    {"from_the_control_parent_back", "box", true, "one"},
    {"from_a_disabled_control", "off", false, "inner_one"},
    {"from_within_a_plain_child_as_from_that_child", "unreached", false, "one"},
    {"from_a_window_outside_the_dialog_as_from_none", "stranger", true, "three"},
};

INSTANTIATE_TEST_SUITE_P(Tab, TabItems, ::testing::ValuesIn(tab_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogNavigation, WithoutATabStopTheControlComesBack) {
    build({{"label", "", WC_STATIC, shown}, {"other", "", WC_BUTTON, shown}});
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, window("label"), FALSE), window("label"));
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, NULL, FALSE), nullptr);
}

// Groups: the first control has no WS_GROUP, so the last group goes on round into it; the last
// group holds a control parent.
const std::vector<ControlSpec> group_layout = {
    {"first", "", WC_BUTTON, shown},
    {"second", "", WC_BUTTON, shown},
    {"third", "", WC_BUTTON, shown | WS_GROUP},
    {"fourth", "", WC_BUTTON, shown},
    {"fourth_off", "", WC_BUTTON, shown | WS_DISABLED},
    {"fifth", "", WC_BUTTON, shown | WS_GROUP},
    {"box", "", user_test::test_class, shown, WS_EX_CONTROLPARENT},
    {"inner", "box", WC_BUTTON, shown},
    {"sixth", "", WC_BUTTON, shown},
};

class GroupRound : public DialogNavigation, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(GroupRound, GoesRoundTheGroupPastTheDialogsEnd) {
    build(group_layout);
    const SearchCase& c = GetParam();
    EXPECT_EQ(name_of(GetNextDlgGroupItem(m_dialog, window(c.from), c.previous)), c.found);
}

const SearchCase group_cases[] = {
    {"first_going_back_goes_round_to_the_dialogs_last", "first", true, "sixth"},
    {"last_going_on_goes_round_to_the_dialogs_first", "sixth", false, "first"},
    {"group_end_goes_on_at_its_start", "second", false, "fifth"},
    {"group_start_going_back_gives_its_end", "fifth", true, "second"},
    {"a_group_inside_the_dialog_keeps_to_itself", "fourth", false, "third"},
    {"going_back_round_skips_the_disabled", "third", true, "fourth"},
    {"into_a_control_parent", "fifth", false, "inner"},
    {"out_of_a_control_parent", "inner", false, "sixth"},
    {"back_into_a_control_parent", "sixth", true, "inner"},
    {"from_the_control_parent_past_what_it_holds", "box", false, "sixth"},
    {"from_the_control_parent_back_to_the_groups_last", "box", true, "second"},
    {"no_control_gives_the_first", "", false, "first"},
    // As for tab stops, the device's dialog manager starts after the last control going back.
    {"no_control_going_back_gives_the_last", "", true, "sixth"},
    {"a_window_outside_the_dialog_gives_none", "stranger", false, "none"},
};

INSTANTIATE_TEST_SUITE_P(Groups, GroupRound, ::testing::ValuesIn(group_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The default button: OK (a default push button), Apply (a push button) and a check box.
const std::vector<ControlSpec> default_layout = {
    {"ok", "", WC_BUTTON, stop | BS_DEFPUSHBUTTON, 0, IDOK},
    {"apply", "", WC_BUTTON, stop | BS_PUSHBUTTON, 0, 10},
    {"check", "", WC_BUTTON, stop | BS_AUTOCHECKBOX, 0, 11},
};

// What a case does before looking: messages to the dialog, the focus set directly, a control
// disabled. A control named in a message's wParam is sent as its handle.
struct Action {
    enum Kind { send, focus, disable } kind;
    UINT message = 0;
    WPARAM wparam = 0;
    const char* control = "";
    LPARAM lparam = 0;
};

Action set_default(WPARAM id) {
    return {Action::send, DM_SETDEFID, id};
}
Action next_control(WPARAM previous) {
    return {Action::send, WM_NEXTDLGCTL, previous};
}
Action next_control_to(const char* control) {
    return {Action::send, WM_NEXTDLGCTL, 0, control, TRUE};
}
Action focus_on(const char* control) {
    return {Action::focus, 0, 0, control};
}
Action disable(const char* control) {
    return {Action::disable, 0, 0, control};
}

class DefaultButtons : public DialogNavigation {
protected:
    void act(const std::vector<Action>& actions) {
        build(default_layout);
        for (const Action& action : actions) {
            switch (action.kind) {
                case Action::send: {
                    const WPARAM wparam = *action.control
                                              ? reinterpret_cast<WPARAM>(window(action.control))
                                              : action.wparam;
                    SendMessageW(m_dialog, action.message, wparam, action.lparam);
                    break;
                }
                case Action::focus:
                    SetFocus(window(action.control));
                    break;
                case Action::disable:
                    EnableWindow(window(action.control), FALSE);
                    break;
            }
        }
    }

    // The push buttons drawn as the default one.
    std::vector<std::string> default_looking() const {
        std::vector<std::string> found;
        for (const char* name : {"ok", "apply"})
            if ((GetWindowLongW(window(name), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                found.emplace_back(name);
        return found;
    }
};

struct DefaultCase {
    const char* name;
    std::vector<Action> actions;
    LRESULT default_id;  // what DM_GETDEFID answers
    std::vector<std::string> looking_default;
    const char* focus;
};

void PrintTo(const DefaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DefaultIds : public DefaultButtons, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultIds, FollowTheDialogsMessagesAndTheButtonsLookFollows) {
    act(GetParam().actions);
    EXPECT_EQ(SendMessageW(m_dialog, DM_GETDEFID, 0, 0), GetParam().default_id);
    EXPECT_EQ(default_looking(), GetParam().looking_default);
    if (*GetParam().focus) {
        EXPECT_EQ(name_of(GetFocus()), GetParam().focus);
    }
}

const LRESULT ok_is_default = MAKELRESULT(IDOK, DC_HASDEFID);

const DefaultCase default_cases[] = {
    {"ok_at_first", {}, ok_is_default, {"ok"}, ""},
    {"set_to_a_push_button", {set_default(10)}, MAKELRESULT(10, DC_HASDEFID), {"apply"}, ""},
    {"set_to_a_check_box", {set_default(11)}, MAKELRESULT(11, DC_HASDEFID), {}, ""},
    {"set_to_no_control", {set_default(99)}, MAKELRESULT(99, DC_HASDEFID), {}, ""},
    {"set_to_none", {set_default(0)}, 0, {}, ""},
    {"next_control_to_a_push_button",
     {focus_on("ok"), next_control(FALSE)},
     ok_is_default,
     {"apply"},
     "apply"},
    {"next_control_to_a_check_box_gives_the_look_back",
     {focus_on("apply"), next_control(FALSE)},
     ok_is_default,
     {"ok"},
     "check"},
    {"previous_control",
     {focus_on("check"), next_control(TRUE)},
     ok_is_default,
     {"apply"},
     "apply"},
    {"next_control_by_handle", {next_control_to("apply")}, ok_is_default, {"apply"}, "apply"},
    {"focus_set_directly_changes_no_look", {focus_on("apply")}, ok_is_default, {"ok"}, "apply"},
};

INSTANTIATE_TEST_SUITE_P(Defaults, DefaultIds, ::testing::ValuesIn(default_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReturnCase {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> heard;
};

void PrintTo(const ReturnCase& c, std::ostream* out) {
    *out << c.name;
}

class ReturnKey : public DefaultButtons, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnKey, GoesToTheFocusedDefaultButtonElseTheDefaultId) {
    act(GetParam().actions);
    commands_heard.clear();
    MSG message{GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};

    EXPECT_TRUE(IsDialogMessageW(m_dialog, &message));
    EXPECT_EQ(commands_heard, GetParam().heard);
}

const ReturnCase return_cases[] = {
    {"on_a_check_box_to_the_default_button", {focus_on("check")}, {"1 from ok"}},
    {"on_a_push_button_reached_through_the_dialog", {next_control_to("apply")}, {"10 from apply"}},
    {"on_a_push_button_given_the_focus_directly", {focus_on("apply")}, {"1 from ok"}},
    {"on_the_default_push_button", {focus_on("ok")}, {"1 from ok"}},
    {"the_default_disabled_gets_nothing",
     {set_default(10), disable("apply"), focus_on("check")},
     {}},
    {"a_default_id_without_control_goes_out_alone",
     {set_default(99), focus_on("check")},
     {"99 from none"}},
    {"without_a_default_id_ok", {set_default(0), focus_on("check")}, {"1 from ok"}},
};

INSTANTIATE_TEST_SUITE_P(Return, ReturnKey, ::testing::ValuesIn(return_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A message for a window that is gone is no dialog's: IsDialogMessage leaves it, whether the
// window is the message's or stands for the dialog.
TEST_F(DefaultButtons, MessageForAWindowThatIsGoneIsLeftAlone) {
    act({focus_on("ok")});
    const HWND gone = user_test::create_top_level(0, 0, 10, 10, WS_POPUP);
    DestroyWindow(gone);
    user_test::message_log().clear();
    for (WPARAM key : {VK_TAB, VK_RETURN}) {
        MSG message{gone, WM_KEYDOWN, key, 1, 0, {}};
        EXPECT_FALSE(IsDialogMessageW(m_dialog, &message));
        EXPECT_FALSE(IsDialogMessageW(gone, &message));
    }
    EXPECT_TRUE(commands_heard.empty());
    EXPECT_EQ(GetFocus(), window("ok"));
}

// A template's default push button gives the dialog its default ID; of two, the later one, and
// the earlier is drawn plain.
TEST_F(DialogNavigation, TemplatesLastDefaultPushButtonIsTheDefault) {
    const user_test::DialogBytes bytes(user_test::DialogSpec{
        WS_POPUP,
        0,
        0,
        200,
        60,
        u"Defaults",
        0,
        u"",
        {{31, user_test::button_class, u"A", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 5, 5, 40,
          14},
         {32, user_test::button_class, u"B", WS_CHILD | WS_VISIBLE, 50, 5, 40, 14},
         {33, user_test::button_class, u"C", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 95, 5, 40,
          14}}});
    const HWND dialog = CreateDialogIndirectParamW(NULL, bytes.get(), NULL, NULL, 0);
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(33, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 31), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 33), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    DestroyWindow(dialog);
}

}  // namespace
