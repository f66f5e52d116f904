/* Button notifications: what the parent hears from each kind of button for a click, a double
   click (the second press arriving as WM_LBUTTONDBLCLK), BM_CLICK, and the focus coming and
   going; and what check boxes end up as. */
#include "observe.h"

#include <string.h>

#define BUTTON_ID 100

/* Still null while CreateWindowEx runs, so parent_proc doesn't record what a button sends during
   its creation. */
static HWND button;
/* The notifications since the last report, separated by spaces. parent_proc appends and
   report_heard empties it. */
static char heard[512];

/* The spare buffer is the caller's, so the result for an unnamed code lasts only as long as that
   buffer. */
static const char* notification_name(WORD code, char* spare, size_t spare_size) {
    switch (code) {
        case BN_CLICKED:
            return "BN_CLICKED";
        case BN_DOUBLECLICKED:
            return "BN_DOUBLECLICKED";
        case BN_SETFOCUS:
            return "BN_SETFOCUS";
        case BN_KILLFOCUS:
            return "BN_KILLFOCUS";
        default:
            snprintf(spare, spare_size, "notification %u", (unsigned)code);
            return spare;
    }
}

static LRESULT CALLBACK parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && LOWORD(wparam) == BUTTON_ID && (HWND)lparam == button) {
        char spare[32];
        const char* name = notification_name(HIWORD(wparam), spare, sizeof spare);
        /* The 2 is for the space and the terminator. A name that doesn't fit is dropped whole, not
           cut. */
        if (strlen(heard) + strlen(name) + 2 < sizeof heard) {
            if (heard[0]) strcat(heard, " ");
            strcat(heard, name);
        }
        return 0;
    }
    /* Owner-drawn buttons ask the parent to paint them. Saying it is done is enough, as only
       notifications are recorded. */
    if (message == WM_DRAWITEM) return TRUE;
    return DefWindowProc(window, message, wparam, lparam);
}

/* The label, such as "push.click", is the observation's name. Fixtures and allowances refer to it,
   so renaming a kind or a step breaks their match. */
static void report_heard(const char* kind, const char* what) {
    char label[96];
    snprintf(label, sizeof label, "%s.%s", kind, what);
    /* The line is written even when no notification came, so silence is compared too. */
    observe(label, "%s", heard[0] ? heard : "nothing");
    /* Each report thus covers only what came since the one before. */
    heard[0] = 0;
}

/* One press and release at (5,5), inside the 80 by 24 button. SendMessage returns after the button
   has handled the message, so its notifications are in heard by then. */
static void press(UINT message) {
    SendMessage(button, message, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

/* Takes one button through a fixed series of steps. The order matters: each step starts from the
   focus and check state that the one before left behind. */
static void button_case(const char* kind, HWND parent, DWORD style) {
    char label[96];
    button = CreateWindowEx(0, TEXT("BUTTON"), TEXT("Press"), WS_CHILD | WS_VISIBLE | style, 10, 10,
                            80, 24, parent, (HMENU)(INT_PTR)BUTTON_ID, NULL, NULL);
    /* The button starts without the focus, and what was heard up to here is thrown away. */
    SetFocus(parent);
    heard[0] = 0;

    press(WM_LBUTTONDOWN);
    report_heard(kind, "click");
    /* The click may have given the button the focus; taking it back shows what the loss alone
       sends. */
    SetFocus(parent);
    report_heard(kind, "focus_leaves");
    /* A double click arrives as a whole click and then a second press with its own message, so
       both are sent. */
    press(WM_LBUTTONDOWN);
    press(WM_LBUTTONDBLCLK);
    report_heard(kind, "double_click");
    snprintf(label, sizeof label, "%s.check_after_double_click", kind);
    /* By now three presses have reached the button: the single click and the two of the double
       click. */
    observe(label, "%d", (int)SendMessage(button, BM_GETCHECK, 0, 0));
    SetFocus(parent);
    heard[0] = 0;

    /* Moves the focus without a mouse message, which separates its notifications from those of a
       click. */
    SetFocus(button);
    report_heard(kind, "focus_comes");
    SetFocus(parent);
    report_heard(kind, "focus_goes");
    /* The focus is on the parent again, so anything BM_CLICK does to it is heard as well. */
    SendMessage(button, BM_CLICK, 0, 0);
    report_heard(kind, "bm_click");
    snprintf(label, sizeof label, "%s.state_at_end", kind);
    observe(label, "0x%04X", (unsigned)SendMessage(button, BM_GETSTATE, 0, 0));
    /* What is heard during this comes after the last report; the next case clears it before its
       first step. */
    DestroyWindow(button);
    button = NULL;
}

int main(void) {
    WNDCLASS window_class;
    HWND parent;
    MSG message;

    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = parent_proc;
    window_class.lpszClassName = TEXT("ConformanceButtonParent");
    RegisterClass(&window_class);
    parent = CreateWindowEx(0, TEXT("ConformanceButtonParent"), TEXT("parent"),
                            WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    while (PeekMessage(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    /* The steps move the focus about within this window, so the record first tells whether it is
       the active one. */
    observe("parent.active", "%s", GetActiveWindow() == parent ? "yes" : "no");

    button_case("push", parent, BS_PUSHBUTTON);
    button_case("default_push", parent, BS_DEFPUSHBUTTON);
    button_case("check_box", parent, BS_CHECKBOX);
    button_case("auto_check_box", parent, BS_AUTOCHECKBOX);
    button_case("radio", parent, BS_RADIOBUTTON);
    button_case("auto_radio", parent, BS_AUTORADIOBUTTON);
    button_case("owner_draw", parent, BS_OWNERDRAW);
    /* Three of the kinds again with BS_NOTIFY, the style that makes a button report focus changes
       to its parent. */
    button_case("notify_push", parent, BS_PUSHBUTTON | BS_NOTIFY);
    button_case("notify_auto_check_box", parent, BS_AUTOCHECKBOX | BS_NOTIFY);
    button_case("notify_owner_draw", parent, BS_OWNERDRAW | BS_NOTIFY);

    /* The window goes first, since a class can't be unregistered while a window of it exists. */
    DestroyWindow(parent);
    UnregisterClass(TEXT("ConformanceButtonParent"), NULL);
    return 0;
}
