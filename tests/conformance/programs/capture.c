/* The mouse capture: what SetCapture and ReleaseCapture return, and the WM_CAPTURECHANGED each
   window is sent, with the window its lParam names; and a pressed button, which holds the
   capture, letting go of it when the focus leaves it. */
#include "observe.h"

#include <string.h>

#define MAX_LOGGED 8

static HWND first;
static HWND second;
static HWND child;
static HWND parent;
static HWND button;
static HWND notifying;
static HWND other;
static WNDPROC button_proc;
static char sent[256];

static const char* window_name(HWND window) {
    if (window == NULL) return "null";
    if (window == first) return "first";
    if (window == second) return "second";
    if (window == child) return "child";
    if (window == parent) return "parent";
    if (window == button) return "button";
    if (window == notifying) return "notifying button";
    if (window == other) return "other";
    return "another window";
}

static void note(const char* entry) {
    if (strlen(sent) + strlen(entry) + 2 < sizeof sent) {
        if (sent[0]) strcat(sent, ", ");
        strcat(sent, entry);
    }
}

static LRESULT CALLBACK watching_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && lparam != 0) {
        const char* code = HIWORD(wparam) == BN_CLICKED     ? "BN_CLICKED"
                           : HIWORD(wparam) == BN_SETFOCUS  ? "BN_SETFOCUS"
                           : HIWORD(wparam) == BN_KILLFOCUS ? "BN_KILLFOCUS"
                                                            : "another notification";
        char entry[96];
        snprintf(entry, sizeof entry, "WM_COMMAND %s from %s", code, window_name((HWND)lparam));
        note(entry);
        return 0;
    }
    if (message == WM_CAPTURECHANGED || message == WM_DESTROY) {
        char entry[96];
        if (message == WM_CAPTURECHANGED)
            snprintf(entry, sizeof entry, "%s%s to %s (lParam %s)", sent[0] ? ", " : "",
                     message_name(message), window_name(window), window_name((HWND)lparam));
        else
            snprintf(entry, sizeof entry, "%s%s to %s", sent[0] ? ", " : "", message_name(message),
                     window_name(window));
        if (strlen(sent) + strlen(entry) < sizeof sent) strcat(sent, entry);
    }
    return DefWindowProc(window, message, wparam, lparam);
}

/* The button's own procedure, watched from in front. */
static LRESULT CALLBACK button_watch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    char entry[96];
    if (message == WM_CAPTURECHANGED) {
        snprintf(entry, sizeof entry, "%s to %s (lParam %s)", message_name(message),
                 window_name(window), window_name((HWND)lparam));
        note(entry);
    } else if (message == WM_KILLFOCUS) {
        snprintf(entry, sizeof entry, "%s to %s", message_name(message), window_name(window));
        note(entry);
    }
    return CallWindowProc(button_proc, window, message, wparam, lparam);
}

static void report_sent(const char* name) {
    observe(name, "%s", sent[0] ? sent : "nothing");
    sent[0] = 0;
}

static void set_capture(const char* name, HWND window) {
    char label[96];
    HWND previous = SetCapture(window);
    snprintf(label, sizeof label, "%s.returns", name);
    observe(label, "%s", window_name(previous));
    snprintf(label, sizeof label, "%s.sent", name);
    report_sent(label);
    snprintf(label, sizeof label, "%s.capture", name);
    observe(label, "%s", window_name(GetCapture()));
}

static void release_capture(const char* name) {
    char label[96];
    snprintf(label, sizeof label, "%s.returns", name);
    observe_call(label, ReleaseCapture());
    snprintf(label, sizeof label, "%s.sent", name);
    report_sent(label);
    snprintf(label, sizeof label, "%s.capture", name);
    observe(label, "%s", window_name(GetCapture()));
}

/* The button pressed as the stylus presses it: it takes the focus and the capture. */
static void press_button(const char* name, HWND pressed) {
    char label[96];
    SetFocus(parent);
    SendMessage(pressed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    snprintf(label, sizeof label, "%s.pressed.capture", name);
    observe(label, "%s", window_name(GetCapture()));
    snprintf(label, sizeof label, "%s.pressed.focus", name);
    observe(label, "%s", window_name(GetFocus()));
    sent[0] = 0;
}

/* What the button was sent while the focus left, where the capture is, and what a stylus let go
   of over the button does afterwards. */
static void after_focus_moved(const char* name, HWND pressed) {
    char label[96];
    snprintf(label, sizeof label, "%s.sent", name);
    report_sent(label);
    snprintf(label, sizeof label, "%s.capture", name);
    observe(label, "%s", window_name(GetCapture()));
    snprintf(label, sizeof label, "%s.state", name);
    observe(label, "0x%04X", (unsigned)SendMessage(pressed, BM_GETSTATE, 0, 0));
    snprintf(label, sizeof label, "%s.then_set_capture", name);
    set_capture(label, parent);
    ReleaseCapture();
    sent[0] = 0;
    SendMessage(pressed, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    snprintf(label, sizeof label, "%s.then_let_go.sent", name);
    report_sent(label);
}

static HWND create(const WCHAR* title, DWORD style, int x, HWND parent) {
    return CreateWindowEx(0, TEXT("ConformanceCapture"), title, style, x, 10, 100, 80, parent, NULL,
                          NULL, NULL);
}

int main(void) {
    WNDCLASS window_class;
    MSG message;

    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = watching_proc;
    window_class.lpszClassName = TEXT("ConformanceCapture");
    RegisterClass(&window_class);
    first = create(TEXT("first"), WS_POPUP | WS_VISIBLE, 10, NULL);
    second = create(TEXT("second"), WS_POPUP | WS_VISIBLE, 200, NULL);
    child = create(TEXT("child"), WS_CHILD | WS_VISIBLE, 5, first);
    while (PeekMessage(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    sent[0] = 0;

    observe("at_start.capture", "%s", window_name(GetCapture()));
    set_capture("first_takes", first);
    set_capture("first_takes_again", first);
    set_capture("second_takes", second);
    set_capture("child_takes", child);
    release_capture("release");
    release_capture("release_without_capture");
    set_capture("null_takes_nothing", NULL);

    set_capture("before_hiding", second);
    ShowWindow(second, SW_HIDE);
    report_sent("hidden.sent");
    observe("hidden.capture", "%s", window_name(GetCapture()));
    release_capture("after_hiding");

    set_capture("before_destroying", child);
    DestroyWindow(child);
    report_sent("destroyed.sent");
    observe("destroyed.capture", "%s", window_name(GetCapture()));

    set_capture("before_destroying_top_level", first);
    DestroyWindow(first);
    report_sent("destroyed_top_level.sent");
    observe("destroyed_top_level.capture", "%s", window_name(GetCapture()));

    DestroyWindow(second);

    parent = create(TEXT("parent"), WS_POPUP | WS_VISIBLE, 10, NULL);
    button = CreateWindowEx(0, TEXT("BUTTON"), TEXT("Press"), WS_CHILD | WS_VISIBLE, 10, 10, 60, 24,
                            parent, (HMENU)(INT_PTR)100, NULL, NULL);
    notifying = CreateWindowEx(0, TEXT("BUTTON"), TEXT("Notify"), WS_CHILD | WS_VISIBLE | BS_NOTIFY,
                               10, 40, 60, 24, parent, (HMENU)(INT_PTR)101, NULL, NULL);
    button_proc = (WNDPROC)SetWindowLongPtr(button, GWLP_WNDPROC, (LONG_PTR)button_watch);
    SetWindowLongPtr(notifying, GWLP_WNDPROC, (LONG_PTR)button_watch);
    while (PeekMessage(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&message);

    press_button("focus_to_parent", button);
    SetFocus(parent);
    after_focus_moved("focus_to_parent", button);

    press_button("focus_to_nothing", button);
    SetFocus(NULL);
    after_focus_moved("focus_to_nothing", button);

    /* A window shown over the parent takes the activation and the focus, as a dialog does. */
    press_button("window_shown", button);
    other = create(TEXT("other"), WS_POPUP | WS_VISIBLE, 300, NULL);
    observe("window_shown.focus", "%s", window_name(GetFocus()));
    after_focus_moved("window_shown", button);
    DestroyWindow(other);
    other = NULL;

    press_button("focus_kept", button);
    SetFocus(button);
    report_sent("focus_kept.sent");
    observe("focus_kept.capture", "%s", window_name(GetCapture()));

    /* The capture taken from the button is not the button's to let go of when the focus goes. */
    SetCapture(parent);
    sent[0] = 0;
    SetFocus(parent);
    report_sent("capture_elsewhere.sent");
    observe("capture_elsewhere.capture", "%s", window_name(GetCapture()));
    ReleaseCapture();

    /* A button that reports its focus tells its parent of the focus leaving. */
    press_button("notifying_focus_to_parent", notifying);
    SetFocus(parent);
    after_focus_moved("notifying_focus_to_parent", notifying);

    DestroyWindow(parent);
    UnregisterClass(TEXT("ConformanceCapture"), NULL);
    return 0;
}
