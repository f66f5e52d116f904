/* The mouse capture: what SetCapture and ReleaseCapture return, and the WM_CAPTURECHANGED each
   window is sent, with the window its lParam names. */
#include "observe.h"

#include <string.h>

#define MAX_LOGGED 8

static HWND first;
static HWND second;
static HWND child;
static char sent[256];

static const char* window_name(HWND window) {
    if (window == NULL) return "null";
    if (window == first) return "first";
    if (window == second) return "second";
    if (window == child) return "child";
    return "another window";
}

static LRESULT CALLBACK watching_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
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
    UnregisterClass(TEXT("ConformanceCapture"), NULL);
    return 0;
}
