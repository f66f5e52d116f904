/* Dialog navigation: the controls GetNextDlgTabItem and GetNextDlgGroupItem find from each
   control and from none, through groups that go round to the first control and through children
   that are control parents; what DefDlgProc of a window whose class is a dialog's does with
   DM_SETDEFID, DM_GETDEFID and WM_NEXTDLGCTL, and the push buttons' styles after each; and what
   IsDialogMessage does with Return, and with a message for a window that is gone. */
#include "dialog_template.h"

#include <string.h>

/* Builds dialogs with known children, asks the dialog manager to move among them or handle a key,
   and prints the answers by control name. Every window asked about is first entered in a shared
   table of handles and names, which turns answers back into text. The commands a dialog receives
   are collected in a second shared text, which the key tests empty before each key. Most dialogs
   are plain windows of a class that ends in DefDlgProc; the last ones come from a template in
   memory. Within a test, focus and default button carry over from step to step, so the order of
   calls is part of what is recorded. */
#define MAX_NAMED 64

/* Parallel to names: one index gives the handle and its name. Entries of destroyed windows stay,
   except those that template_dialog takes off again. */
static HWND named_windows[MAX_NAMED];
static const char* names[MAX_NAMED];
/* Also decides where create_control puts the next control. */
static int named_count;
static char heard[256];

/* The search runs from the oldest entry and the first match wins. NULL is answered before the
   search, so a window that failed to be created does not lend its name to NULL. */
static const char* name_of(HWND window) {
    int i;
    if (window == NULL) return "null";
    for (i = 0; i < named_count; ++i)
        if (named_windows[i] == window) return names[i];
    return "another window";
}

/* Hands the window back so that it can wrap a creation call. Only the pointer to the name is kept,
   so the name must outlive the table's use; the callers pass literals. With the table full the
   window is still returned, but is reported as "another window". */
static HWND named(HWND window, const char* name) {
    if (named_count < MAX_NAMED) {
        named_windows[named_count] = window;
        names[named_count] = name;
        ++named_count;
    }
    return window;
}

/* Serves both kinds of dialog, dialog_proc and template_proc. The entry holds its own separator,
   and is left out whole when it would not fit with the terminator. */
static void note_command(WPARAM wparam, LPARAM lparam) {
    char entry[96];
    snprintf(entry, sizeof entry, "%sWM_COMMAND %u notification %u from %s", heard[0] ? ", " : "",
             (unsigned)LOWORD(wparam), (unsigned)HIWORD(wparam), name_of((HWND)lparam));
    if (strlen(heard) + strlen(entry) < sizeof heard) strcat(heard, entry);
}

/* The dialogs' class: the dialog manager's own procedure behind one that notes the commands. */
static LRESULT CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    /* Noted first and then passed on, so the dialog manager's handling of the command stays as it
       is. */
    if (message == WM_COMMAND) note_command(wparam, lparam);
    return DefDlgProc(window, message, wparam, lparam);
}

static HWND create_dialog(const char* name, int x, int y) {
    return named(CreateWindowEx(0, TEXT("ConformanceDialog"), TEXT("dialog"), WS_POPUP | WS_VISIBLE,
                                x, y, 380, 220, NULL, NULL, NULL, NULL),
                 name);
}

static HWND create_control(const char* name, HWND parent, const WCHAR* class_name, DWORD style,
                           DWORD ex_style, int id) {
    /* Controls are laid out in a grid of 8 columns and 6 rows by the number of windows named so
       far: with 10 named, the next is in column 2 of row 1, at x 95 and y 35. Inside a container
       the place is relative to the container. Navigation goes by the order of the children and
       their styles, not by these places. */
    const int place = named_count % 8;
    return named(CreateWindowEx(ex_style, class_name, TEXT("control"), WS_CHILD | style,
                                5 + 45 * place, 5 + 30 * (named_count / 8 % 6), 40, 24, parent,
                                (HMENU)(INT_PTR)id, NULL, NULL),
                 name);
}

/* WS_VISIBLE is left to the caller, which is how a hidden button is made. */
static HWND button(const char* name, HWND parent, DWORD style, int id) {
    return create_control(name, parent, TEXT("BUTTON"), style, 0, id);
}

/* WS_EX_CONTROLPARENT is what makes the search go into a window's children instead of treating it
   as a single control. */
static HWND control_parent(const char* name, HWND parent, DWORD style) {
    return create_control(name, parent, TEXT("ConformanceContainer"), style, WS_EX_CONTROLPARENT,
                          0);
}

static void observe_from(const char* kind, HWND dialog, HWND from, BOOL group) {
    char label[96];
    int previous;
    /* The counter doubles as the BOOL argument: 0 asks for the next control and 1 for the previous
       one. A start of NULL gives names such as "tab.from_null.next"; any other start must be in
       the table already, or its lines would share the name "another window". */
    for (previous = 0; previous <= 1; ++previous) {
        const HWND found = group ? GetNextDlgGroupItem(dialog, from, previous)
                                 : GetNextDlgTabItem(dialog, from, previous);
        snprintf(label, sizeof label, "%s.from_%s.%s", kind, name_of(from),
                 previous ? "previous" : "next");
        observe(label, "%s", name_of(found));
    }
}

static const char* button_type(HWND window) {
    /* The button types are numbers in the low bits and not separate flags, so the style is masked
       and then compared as a whole. */
    switch (GetWindowLong(window, GWL_STYLE) & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
            return "BS_PUSHBUTTON";
        case BS_DEFPUSHBUTTON:
            return "BS_DEFPUSHBUTTON";
        case BS_AUTOCHECKBOX:
            return "BS_AUTOCHECKBOX";
        default:
            return "another type";
    }
}

static void observe_default(const char* name, HWND dialog, HWND ok, HWND apply, HWND check) {
    char label[96];
    /* The answer has DC_HASDEFID in its high word and the ID in its low word when there is a
       default: 0x534B000A is printed as "10". Any other answer is printed whole in hexadecimal. */
    const LRESULT id = SendMessage(dialog, DM_GETDEFID, 0, 0);
    snprintf(label, sizeof label, "%s.default_id", name);
    if (HIWORD(id) == DC_HASDEFID)
        observe(label, "%u", (unsigned)LOWORD(id));
    else
        observe(label, "none (0x%lX)", (unsigned long)id);
    snprintf(label, sizeof label, "%s.styles", name);
    /* Shown beside the ID because the dialog's remembered ID and the buttons' own styles are kept
       in different places and need not agree. */
    observe(label, "ok %s, apply %s, check %s", button_type(ok), button_type(apply),
            button_type(check));
}

static void set_default_id(const char* name, HWND dialog, WPARAM id, HWND ok, HWND apply,
                           HWND check) {
    char label[96];
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%ld", (long)SendMessage(dialog, DM_SETDEFID, id, 0));
    observe_default(name, dialog, ok, apply, check);
}

static void next_control(const char* name, HWND dialog, WPARAM wparam, LPARAM lparam, HWND ok,
                         HWND apply, HWND check) {
    char label[96];
    snprintf(label, sizeof label, "%s.returns", name);
    /* With lparam TRUE, wparam is the handle of the control to go to. With FALSE, zero means the
       next control from the focus and any other value the previous one. */
    observe(label, "%ld", (long)SendMessage(dialog, WM_NEXTDLGCTL, wparam, lparam));
    snprintf(label, sizeof label, "%s.focus", name);
    observe(label, "%s", name_of(GetFocus()));
    observe_default(name, dialog, ok, apply, check);
}

/* IsDialogMessage of a key pressed on a control; what it returned and the commands it sent. */
static void dialog_key(const char* name, HWND dialog, HWND focus, WPARAM key) {
    char label[96];
    MSG message;
    memset(&message, 0, sizeof message);
    /* With NULL the focus stays where the step before left it. That matters after WM_NEXTDLGCTL or
       a Tab, since a plain SetFocus does not go through the dialog manager. */
    if (focus) SetFocus(focus);
    /* Addressed to the control with the focus, as a key taken from the message queue would be. */
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    /* Emptied only after SetFocus, so that the text holds what the key caused and nothing the
       focus change did. */
    heard[0] = 0;
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%s", IsDialogMessage(dialog, &message) ? "TRUE" : "FALSE");
    snprintf(label, sizeof label, "%s.sent", name);
    observe(label, "%s", heard[0] ? heard : "nothing");
    snprintf(label, sizeof label, "%s.focus", name);
    observe(label, "%s", name_of(GetFocus()));
}

/* One dialog holds each kind of child that the search may have to pass over or go into: disabled,
   hidden, without a tab stop, a control parent with and without children, a container that is no
   control parent, and a disabled control parent. The children are searched in the order they are
   created here, so moving a line changes the recorded answers. */
static void tab_order(void) {
    HWND dialog = create_dialog("tab_dialog", 0, 0);
    HWND box, plain_box, bare, off_box, stranger;
    const HWND label = create_control("label", dialog, TEXT("STATIC"), WS_VISIBLE, 0, 1);
    const HWND one = button("one", dialog, WS_VISIBLE | WS_TABSTOP, 2);
    const HWND two = button("two", dialog, WS_VISIBLE | WS_TABSTOP, 3);
    const HWND off = button("off", dialog, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 4);
    HWND inner_one, inner_two, hidden, three, empty_box, unreached;
    box = control_parent("box", dialog, WS_VISIBLE | WS_TABSTOP);
    inner_one = button("inner_one", box, WS_VISIBLE | WS_TABSTOP, 5);
    inner_two = button("inner_two", box, WS_VISIBLE | WS_TABSTOP, 6);
    hidden = button("hidden", dialog, WS_TABSTOP, 7);
    three = button("three", dialog, WS_VISIBLE | WS_TABSTOP, 8);
    empty_box = control_parent("empty_box", dialog, WS_VISIBLE | WS_TABSTOP);
    /* Created directly because control_parent would add WS_EX_CONTROLPARENT, and this container is
       there to show the search without it. */
    plain_box =
        named(CreateWindowEx(0, TEXT("ConformanceContainer"), TEXT("plain"), WS_CHILD | WS_VISIBLE,
                             200, 150, 100, 40, dialog, (HMENU)(INT_PTR)9, NULL, NULL),
              "plain_box");
    unreached = button("unreached", plain_box, WS_VISIBLE | WS_TABSTOP, 10);
    off_box = control_parent("off_box", dialog, WS_VISIBLE | WS_DISABLED);
    /* Its handle is not needed as a starting point; it is named so that it can be recognised if a
       search finds it. */
    button("behind_off_box", off_box, WS_VISIBLE | WS_TABSTOP, 11);
    /* A popup without an owner, so it is no descendant of the dialog. It is the start that does
       not belong, and has to be destroyed on its own. */
    stranger = named(CreateWindowEx(0, TEXT("ConformanceContainer"), TEXT("stranger"), WS_POPUP, 0,
                                    300, 10, 10, NULL, NULL, NULL, NULL),
                     "stranger");

    observe_from("tab", dialog, NULL, FALSE);
    observe_from("tab", dialog, label, FALSE);
    observe_from("tab", dialog, one, FALSE);
    observe_from("tab", dialog, two, FALSE);
    observe_from("tab", dialog, off, FALSE);
    observe_from("tab", dialog, box, FALSE);
    observe_from("tab", dialog, inner_one, FALSE);
    observe_from("tab", dialog, inner_two, FALSE);
    observe_from("tab", dialog, hidden, FALSE);
    observe_from("tab", dialog, three, FALSE);
    observe_from("tab", dialog, empty_box, FALSE);
    observe_from("tab", dialog, plain_box, FALSE);
    observe_from("tab", dialog, unreached, FALSE);
    observe_from("tab", dialog, off_box, FALSE);
    observe_from("tab", dialog, stranger, FALSE);
    observe_from("tab", dialog, dialog, FALSE);
    observe_from("group_in_tab_dialog", dialog, stranger, TRUE);
    observe_from("group_in_tab_dialog", dialog, dialog, TRUE);
    DestroyWindow(stranger);

    bare = create_dialog("bare_dialog", 400, 0);
    /* Asked while the dialog has no children at all. The label is created only in the argument of
       the next call, which then asks with one child that is no tab stop. */
    observe_from("no_tab_stop", bare, NULL, FALSE);
    observe_from("no_tab_stop", bare,
                 create_control("bare_label", bare, TEXT("STATIC"), WS_VISIBLE, 0, 1), FALSE);
    DestroyWindow(bare);
    DestroyWindow(dialog);
}

static void groups(void) {
    HWND dialog = create_dialog("group_dialog", 0, 0);
    /* The first group is begun by no WS_GROUP: the last group goes round into it. */
    const HWND first = button("first", dialog, WS_VISIBLE, 1);
    const HWND second = button("second", dialog, WS_VISIBLE, 2);
    /* A group runs from a control with WS_GROUP up to the next one that has it: third, fourth and
       fourth_off are one group here, fifth and sixth begin the last. */
    const HWND third = button("third", dialog, WS_VISIBLE | WS_GROUP, 3);
    const HWND fourth = button("fourth", dialog, WS_VISIBLE, 4);
    const HWND fourth_off = button("fourth_off", dialog, WS_VISIBLE | WS_DISABLED, 5);
    const HWND fifth = button("fifth", dialog, WS_VISIBLE | WS_GROUP, 6);
    const HWND sixth = button("sixth", dialog, WS_VISIBLE, 7);
    HWND nested, n_one, n_box, n_inner_one, n_inner_two, n_two, n_three;

    observe_from("group", dialog, NULL, TRUE);
    observe_from("group", dialog, first, TRUE);
    observe_from("group", dialog, second, TRUE);
    observe_from("group", dialog, third, TRUE);
    observe_from("group", dialog, fourth, TRUE);
    observe_from("group", dialog, fourth_off, TRUE);
    observe_from("group", dialog, fifth, TRUE);
    observe_from("group", dialog, sixth, TRUE);
    DestroyWindow(dialog);

    nested = create_dialog("nested_dialog", 0, 0);
    n_one = button("n_one", nested, WS_VISIBLE | WS_GROUP, 1);
    /* The container has no WS_GROUP, and neither do its two buttons, so nothing between n_one and
       n_three begins a new group, either inside the container or after it. */
    n_box = control_parent("n_box", nested, WS_VISIBLE);
    n_inner_one = button("n_inner_one", n_box, WS_VISIBLE, 2);
    n_inner_two = button("n_inner_two", n_box, WS_VISIBLE, 3);
    n_two = button("n_two", nested, WS_VISIBLE, 4);
    n_three = button("n_three", nested, WS_VISIBLE | WS_GROUP, 5);
    observe_from("nested_group", nested, NULL, TRUE);
    observe_from("nested_group", nested, n_one, TRUE);
    observe_from("nested_group", nested, n_box, TRUE);
    observe_from("nested_group", nested, n_inner_one, TRUE);
    observe_from("nested_group", nested, n_inner_two, TRUE);
    observe_from("nested_group", nested, n_two, TRUE);
    observe_from("nested_group", nested, n_three, TRUE);
    DestroyWindow(nested);

    /* A group begun inside a control parent. */
    nested = create_dialog("inner_group_dialog", 0, 0);
    n_one = button("i_one", nested, WS_VISIBLE | WS_GROUP, 1);
    n_box = control_parent("i_box", nested, WS_VISIBLE);
    /* The one difference in styles from the dialog before: here WS_GROUP is set on a button within
       the container, while the container and the button after it have none. */
    n_inner_one = button("i_inner_one", n_box, WS_VISIBLE | WS_GROUP, 2);
    n_inner_two = button("i_inner_two", n_box, WS_VISIBLE, 3);
    n_two = button("i_two", nested, WS_VISIBLE, 4);
    observe_from("inner_group", nested, n_one, TRUE);
    observe_from("inner_group", nested, n_inner_one, TRUE);
    observe_from("inner_group", nested, n_inner_two, TRUE);
    observe_from("inner_group", nested, n_two, TRUE);
    DestroyWindow(nested);

    /* The first control cannot take the focus. */
    nested = create_dialog("first_off_dialog", 0, 0);
    button("first_off", nested, WS_VISIBLE | WS_DISABLED, 1);
    button("after_first_off", nested, WS_VISIBLE, 2);
    button("next_group", nested, WS_VISIBLE | WS_GROUP, 3);
    observe_from("first_off", nested, NULL, TRUE);
    DestroyWindow(nested);
}

/* Every step starts from the default button and the styles the one before left, so a step put in
   or taken out changes the lines after it. */
static void default_button(void) {
    HWND dialog = create_dialog("defaults_dialog", 0, 0);
    const HWND ok = button("ok", dialog, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    const HWND apply = button("apply", dialog, WS_VISIBLE | WS_TABSTOP, 10);
    const HWND check = button("check", dialog, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 11);
    HWND gone;
    MSG message;
    create_control("static", dialog, TEXT("STATIC"), WS_VISIBLE, 0, 12);

    /* Taken before any DM_SETDEFID: ok already has the default style, but the dialog has not been
       told of an ID. */
    observe_default("at_start", dialog, ok, apply, check);
    set_default_id("set_to_apply", dialog, 10, ok, apply, check);
    /* From here the ID is given to a control that is no push button, then to a static, then to no
       control at all, and finally back to ok. */
    set_default_id("set_to_check_box", dialog, 11, ok, apply, check);
    set_default_id("set_to_static", dialog, 12, ok, apply, check);
    set_default_id("set_to_no_control", dialog, 99, ok, apply, check);
    set_default_id("set_to_ok", dialog, IDOK, ok, apply, check);

    /* The first steps below go from the control with the focus, so it has to be a known one. */
    SetFocus(ok);
    next_control("next_from_ok", dialog, 0, FALSE, ok, apply, check);
    next_control("next_to_check_box", dialog, 0, FALSE, ok, apply, check);
    next_control("previous_to_apply", dialog, 1, FALSE, ok, apply, check);
    next_control("to_ok_by_handle", dialog, (WPARAM)ok, TRUE, ok, apply, check);
    next_control("to_check_box_by_handle", dialog, (WPARAM)check, TRUE, ok, apply, check);
    next_control("to_apply_by_handle", dialog, (WPARAM)apply, TRUE, ok, apply, check);

    /* Return: to the dialog's default button, whichever control has the focus. */
    SendMessage(dialog, DM_SETDEFID, IDOK, 0);
    /* The focus gets to apply through the dialog manager, and the NULL passed to dialog_key keeps
       it there without a SetFocus. */
    SendMessage(dialog, WM_NEXTDLGCTL, (WPARAM)apply, TRUE);
    dialog_key("return_on_apply_reached_through_the_dialog", dialog, NULL, VK_RETURN);
    dialog_key("return_on_check_box", dialog, check, VK_RETURN);
    dialog_key("return_on_ok", dialog, ok, VK_RETURN);
    SendMessage(dialog, DM_SETDEFID, 10, 0);
    dialog_key("return_with_apply_the_default", dialog, check, VK_RETURN);
    /* The dialog's default ID stays 10 while its button cannot be pressed; the button is enabled
       again right after, for the cases that follow. */
    EnableWindow(apply, FALSE);
    dialog_key("return_with_the_default_disabled", dialog, check, VK_RETURN);
    EnableWindow(apply, TRUE);
    /* No control has the ID 99, so the same key is tried with the focus on an ordinary push button
       and then on ok. */
    SendMessage(dialog, DM_SETDEFID, 99, 0);
    dialog_key("return_with_no_control_the_default", dialog, apply, VK_RETURN);
    dialog_key("return_on_ok_with_no_control_the_default", dialog, ok, VK_RETURN);
    set_default_id("set_to_zero", dialog, 0, ok, apply, check);
    dialog_key("return_with_zero_the_default", dialog, apply, VK_RETURN);

    /* A message for a window that is gone is not the dialog's. */
    gone = CreateWindowEx(0, TEXT("ConformanceContainer"), TEXT("gone"), WS_POPUP, 0, 0, 10, 10,
                          NULL, NULL, NULL, NULL);
    /* Only the handle's value is used from here on, as the window of a message and once as the
       dialog itself. */
    DestroyWindow(gone);
    SetFocus(ok);
    memset(&message, 0, sizeof message);
    message.hwnd = gone;
    message.message = WM_KEYDOWN;
    message.wParam = VK_TAB;
    /* Emptied once for all three calls, so gone_window.sent covers them together, and
       gone_window.focus shows whether the Tab moved the focus from ok. */
    heard[0] = 0;
    observe("gone_window.returns", "%s", IsDialogMessage(dialog, &message) ? "TRUE" : "FALSE");
    observe("gone_window_as_dialog.returns", "%s",
            IsDialogMessage(gone, &message) ? "TRUE" : "FALSE");
    message.wParam = VK_RETURN;
    observe("gone_window_return.returns", "%s",
            IsDialogMessage(dialog, &message) ? "TRUE" : "FALSE");
    observe("gone_window.sent", "%s", heard[0] ? heard : "nothing");
    observe("gone_window.focus", "%s", name_of(GetFocus()));
    DestroyWindow(dialog);
}

/* Return where the dialog was given no default ID: the focused default push button gets it. */
static void return_without_default_id(void) {
    HWND dialog = create_dialog("plain_dialog", 0, 0);
    const HWND defined = button("defined", dialog, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20);
    const HWND push = button("push", dialog, WS_VISIBLE | WS_TABSTOP, 21);
    const HWND label = create_control("plain_label", dialog, TEXT("STATIC"), WS_VISIBLE, 0, 22);
    /* Read before anything sends DM_SETDEFID to this dialog; the keys below are tried in that
       state. */
    LRESULT id = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(id) == DC_HASDEFID)
        observe("no_default_id.default_id", "%u", (unsigned)LOWORD(id));
    else
        observe("no_default_id.default_id", "none (0x%lX)", (unsigned long)id);
    dialog_key("no_default_id.return_on_default_push_button", dialog, defined, VK_RETURN);
    dialog_key("no_default_id.return_on_push_button", dialog, push, VK_RETURN);
    dialog_key("no_default_id.return_on_label", dialog, label, VK_RETURN);
    /* The dialog manager turns Escape into a command with IDCANCEL. No control here has that ID,
       so the entry shows what is named as its sender. */
    dialog_key("no_default_id.escape", dialog, push, VK_ESCAPE);
    DestroyWindow(dialog);
}

/* 0x0080 is the number by which a template names the button class. No WS_GROUP is given, so the
   arrow keys see all four controls as one group. */
static void put_button(Template* t, DWORD style, short x, WORD id) {
    put_item(t, WS_TABSTOP | style, x, 10, 40, 14, id, 0x0080, TEXT("button"));
}

/* Three push buttons and a check box; defaults says which push buttons the template makes
   default ones (1 the first, 2 the middle one, 4 the last). */
static void build_template(Template* t, int defaults) {
    /* Also sets the count of words used to zero, from which every put_ function goes on. */
    memset(t, 0, sizeof *t);
    put_dword(t, WS_POPUP | WS_VISIBLE);
    put_dword(t, 0);
    /* The number of controls, which must match the put_button calls below. The position and size
       follow it, then a zero word each for no menu and for the standard dialog class. */
    put_word(t, 4);
    put_word(t, 10);
    put_word(t, 10);
    put_word(t, 200);
    put_word(t, 60);
    put_word(t, 0);
    put_word(t, 0);
    put_text(t, TEXT(""));
    /* The values are bits and can be combined: 5, that is 1 and 4, makes the first and the last
       button default ones and leaves the middle one ordinary. */
    put_button(t, defaults & 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 5, 31);
    put_button(t, defaults & 2 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 50, 32);
    put_button(t, defaults & 4 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 95, 33);
    put_button(t, BS_AUTOCHECKBOX, 140, 34);
}

static INT_PTR CALLBACK template_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    UNREFERENCED_PARAMETER(dialog);
    if (message == WM_COMMAND) note_command(wparam, lparam);
    /* TRUE for WM_INITDIALOG leaves it to the dialog manager to set the first focus, which the
       caller then reports; TRUE for WM_COMMAND says the command is dealt with. */
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

static void observe_template(const char* name, HWND dialog) {
    char label[96];
    const LRESULT id = SendMessage(dialog, DM_GETDEFID, 0, 0);
    snprintf(label, sizeof label, "%s.default_id", name);
    if (HIWORD(id) == DC_HASDEFID)
        observe(label, "%u", (unsigned)LOWORD(id));
    else
        observe(label, "none (0x%lX)", (unsigned long)id);
    snprintf(label, sizeof label, "%s.styles", name);
    /* The buttons are found by their IDs, 31 to 33, so those must stay the same as in
       build_template. */
    observe(label, "first %s, middle %s, last %s", button_type(GetDlgItem(dialog, 31)),
            button_type(GetDlgItem(dialog, 32)), button_type(GetDlgItem(dialog, 33)));
}

static void template_dialog(const char* name, int defaults) {
    char label[96];
    Template t;
    HWND dialog;
    build_template(&t, defaults);
    /* The dialog is modeless: the call returns once it is created, and the keys are then handed to
       it one by one without a message loop. */
    dialog = CreateDialogIndirectParam(NULL, (LPCDLGTEMPLATE)t.storage, NULL, template_proc, 0);
    named(dialog, "template_dialog");
    named(GetDlgItem(dialog, 31), "first");
    named(GetDlgItem(dialog, 32), "middle");
    named(GetDlgItem(dialog, 33), "last");
    named(GetDlgItem(dialog, 34), "box");
    snprintf(label, sizeof label, "%s.created", name);
    observe_template(label, dialog);
    snprintf(label, sizeof label, "%s.created.focus", name);
    observe(label, "%s", name_of(GetFocus()));
    /* The template with two default buttons is only looked at after its creation; the keys are for
       those with none or with the middle one. */
    if (defaults != 0 && defaults != 2) {
        DestroyWindow(dialog);
        /* Takes off the five names added above. The tests before leave 52 entries, so a template
           dialog brings the table to 57 of 64; kept, three of them would need 67, and the last
           names would be lost. */
        named_count -= 5;
        return;
    }
    snprintf(label, sizeof label, "%s.return", name);
    /* From here NULL lets each key act where the last one left the focus, so these steps form one
       walk through the dialog. */
    dialog_key(label, dialog, NULL, VK_RETURN);
    snprintf(label, sizeof label, "%s.tab", name);
    dialog_key(label, dialog, NULL, VK_TAB);
    /* The label is still "name.tab", so the default ID and the styles are listed under the same
       step as the key's result. */
    observe_template(label, dialog);
    snprintf(label, sizeof label, "%s.return_after_tab", name);
    dialog_key(label, dialog, NULL, VK_RETURN);
    snprintf(label, sizeof label, "%s.tab_to_last", name);
    dialog_key(label, dialog, NULL, VK_TAB);
    snprintf(label, sizeof label, "%s.tab_to_check_box", name);
    dialog_key(label, dialog, NULL, VK_TAB);
    observe_template(label, dialog);
    snprintf(label, sizeof label, "%s.return_on_check_box", name);
    dialog_key(label, dialog, NULL, VK_RETURN);
    /* Sets the focus past the dialog manager, unlike the Tabs before, to show whether the default
       button follows it all the same. */
    SetFocus(GetDlgItem(dialog, 33));
    snprintf(label, sizeof label, "%s.focus_set_on_last", name);
    observe_template(label, dialog);
    snprintf(label, sizeof label, "%s.return_after_focus_set", name);
    dialog_key(label, dialog, NULL, VK_RETURN);
    /* The arrows move within the group, here every control. */
    snprintf(label, sizeof label, "%s.right_to_check_box", name);
    dialog_key(label, dialog, NULL, VK_RIGHT);
    snprintf(label, sizeof label, "%s.right_to_first", name);
    dialog_key(label, dialog, NULL, VK_RIGHT);
    observe_template(label, dialog);
    DestroyWindow(dialog);
    /* The same five names as on the short way out; both ways have to take them off. */
    named_count -= 5;
}

int main(void) {
    WNDCLASS window_class;
    MSG message;

    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = dialog_proc;
    /* DefDlgProc keeps the dialog's state, such as its default ID, in these extra bytes of the
       window, so a class that uses it must reserve them. */
    window_class.cbWndExtra = DLGWINDOWEXTRA;
    window_class.lpszClassName = TEXT("ConformanceDialog");
    RegisterClass(&window_class);
    /* The same structure is used again for the containers, which need neither the dialog procedure
       nor its extra bytes. */
    window_class.lpfnWndProc = DefWindowProc;
    window_class.cbWndExtra = 0;
    window_class.lpszClassName = TEXT("ConformanceContainer");
    RegisterClass(&window_class);

    tab_order();
    groups();
    default_button();
    return_without_default_id();
    template_dialog("template", 0);
    template_dialog("template_with_default", 2);
    template_dialog("template_with_two_defaults", 1 | 4);
    while (PeekMessage(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&message);

    /* Each test has destroyed its own windows by now; a class with a window left could not be
       unregistered. */
    UnregisterClass(TEXT("ConformanceDialog"), NULL);
    UnregisterClass(TEXT("ConformanceContainer"), NULL);
    return 0;
}
