/* SetWindowPos and MoveWindow: the WINDOWPOS that WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED
   carry, the messages sent, and where the window ends up. */
#include "observe.h"

#include <string.h>

/* Moves, resizes, hides and restacks a child window and then its parent, and reports the messages
   each call sent and the resulting rectangle. The window procedure logs the messages while the
   call runs; report then prints the log and empties it. The log and the watched handle are static,
   because the window procedure can be given no other state here. The cases build on one another:
   each starts from the place and size the one before left. */
#define MAX_LOGGED 16

/* One logged message. The pos field is filled just for the two WINDOWPOS messages and is zero
   otherwise; lparam is decoded later for WM_MOVE and WM_SIZE alone. */
typedef struct {
    UINT message;
    WINDOWPOS pos;
    LPARAM lparam;
} Logged;

/* Stays NULL until both windows exist, so the messages of their creation are not logged. */
static HWND watched;
static Logged logged[MAX_LOGGED];
static int logged_count;

static LRESULT CALLBACK watching_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const BOOL positional = message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED ||
                            message == WM_MOVE || message == WM_SIZE;
    /* Once 16 messages are logged, further ones are handled but not recorded. */
    if (window == watched && positional && logged_count < MAX_LOGGED) {
        Logged* entry = &logged[logged_count++];
        memset(entry, 0, sizeof *entry);
        entry->message = message;
        entry->lparam = lparam;
        /* The pointer in lparam holds good just while the message is handled, so the structure is
           copied. */
        if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
            entry->pos = *(const WINDOWPOS*)lparam;
    }
    /* DefWindowProc answers WM_WINDOWPOSCHANGED by sending WM_MOVE and WM_SIZE. Logging before
       this call keeps the messages in the order they arrived. */
    return DefWindowProc(window, message, wparam, lparam);
}

static const char* insert_after_name(HWND after) {
    /* HWND_TOP is the null handle, so a plain NULL is reported under this name too. */
    if (after == HWND_TOP) return "HWND_TOP";
    if (after == HWND_TOPMOST) return "HWND_TOPMOST";
    if (after == HWND_NOTOPMOST) return "HWND_NOTOPMOST";
    if (after == HWND_BOTTOM) return "HWND_BOTTOM";
    return "a window";
}

/* Reports what the last call sent to the watched window and where it is now. */
static void report(const char* name, BOOL result) {
    char label[96];
    char sent[256] = "";
    RECT rect;
    int i;
    snprintf(label, sizeof label, "%s.result", name);
    observe_call(label, result);
    for (i = 0; i < logged_count; ++i) {
        if (i) strcat(sent, " ");
        strcat(sent, message_name(logged[i].message));
    }
    snprintf(label, sizeof label, "%s.sent", name);
    observe(label, "%s", logged_count ? sent : "nothing");
    for (i = 0; i < logged_count; ++i) {
        const Logged* entry = &logged[i];
        if (entry->message == WM_WINDOWPOSCHANGING || entry->message == WM_WINDOWPOSCHANGED) {
            snprintf(label, sizeof label, "%s.%s", name,
                     entry->message == WM_WINDOWPOSCHANGING ? "changing" : "changed");
            observe(label, "x %d y %d cx %d cy %d flags 0x%04X after %s", entry->pos.x,
                    entry->pos.y, entry->pos.cx, entry->pos.cy, entry->pos.flags,
                    insert_after_name(entry->pos.hwndInsertAfter));
        } else {
            snprintf(label, sizeof label, "%s.%s", name,
                     entry->message == WM_MOVE ? "move" : "size");
            /* The casts to short keep negative coordinates: a word of 0xFFFB reads as -5, not
               65531. */
            observe(label, "%d, %d", (int)(short)LOWORD(entry->lparam),
                    (int)(short)HIWORD(entry->lparam));
        }
    }
    GetWindowRect(watched, &rect);
    /* GetWindowRect gives screen coordinates. A child's two corners are turned into its parent's
       client coordinates, to compare with those passed in; the top window has no parent and keeps
       its own. */
    if (GetParent(watched)) MapWindowPoints(NULL, GetParent(watched), (LPPOINT)&rect, 2);
    snprintf(label, sizeof label, "%s.rect", name);
    observe_rect(label, &rect);
    logged_count = 0;
}

static void place(const char* name, HWND after, int x, int y, int cx, int cy, UINT flags) {
    logged_count = 0;
    /* SetWindowPos has returned before report starts, so the messages it sent directly are already
       in the log. */
    report(name, SetWindowPos(watched, after, x, y, cx, cy, flags));
}

int main(void) {
    WNDCLASS window_class;
    HWND top;
    HWND child;
    MSG message;

    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = watching_proc;
    window_class.lpszClassName = TEXT("ConformanceWatched");
    window_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RegisterClass(&window_class);
    top = CreateWindowEx(0, TEXT("ConformanceWatched"), TEXT("top"), WS_POPUP | WS_VISIBLE, 50, 40,
                         400, 300, NULL, NULL, NULL, NULL);
    child = CreateWindowEx(0, TEXT("ConformanceWatched"), TEXT("child"), WS_CHILD | WS_VISIBLE, 10,
                           10, 100, 50, top, NULL, NULL, NULL);
    while (PeekMessage(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&message);

    /* The child is now at (10, 10), 100 by 50, and the queue has been emptied. */
    watched = child;
    place("child.move", NULL, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    place("child.resize", NULL, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
    place("child.move_and_resize", NULL, 5, 6, 90, 40, SWP_NOZORDER);
    /* Repeats the call before, to show what is sent when nothing would change. */
    place("child.nothing_changes", NULL, 5, 6, 90, 40, SWP_NOZORDER);
    /* The size 1 by 1 is to be ignored under SWP_NOSIZE; the logged WINDOWPOS shows whether it is
       still passed on. */
    place("child.no_size_keeps_callers_size", NULL, 7, 8, 1, 1, SWP_NOSIZE | SWP_NOZORDER);
    place("child.no_move_keeps_callers_place", NULL, 3, 4, 70, 30, SWP_NOMOVE | SWP_NOZORDER);
    place("child.negative_size", NULL, 0, 0, -10, -20, SWP_NOMOVE | SWP_NOZORDER);
    place("child.from_zero_size", NULL, 0, 0, 50, 25, SWP_NOMOVE | SWP_NOZORDER);
    place("child.no_move_no_size", NULL, 1, 2, 3, 4, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    place("child.hide", NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    observe("child.hide.visible", "%s", IsWindowVisible(child) ? "yes" : "no");
    place("child.show", NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    observe("child.show.visible", "%s", IsWindowVisible(child) ? "yes" : "no");
    place("child.no_send_changing", NULL, 11, 12, 13, 14, SWP_NOZORDER | SWP_NOSENDCHANGING);
    /* MoveWindow does not go through place, so the log is emptied by hand. */
    logged_count = 0;
    report("child.move_window", MoveWindow(child, 1, 2, 30, 40, FALSE));

    /* The setup dialog's own calls: sized to its picture, then made topmost. */
    watched = top;
    place("top.resize_keeping_order", NULL, 0, 0, 480, 200, SWP_NOZORDER);
    /* SWP_NOZORDER is absent, since it would make the call ignore HWND_TOPMOST. */
    place("top.topmost_no_size", HWND_TOPMOST, 0, 0, 1, 1, SWP_NOSIZE);
    observe("top.topmost_no_size.ex_style_topmost", "%s",
            GetWindowLong(top, GWL_EXSTYLE) & WS_EX_TOPMOST ? "yes" : "no");
    place("top.nothing_changes", NULL, 0, 0, 480, 200, SWP_NOZORDER);

    /* Destroying the parent destroys the child as well, and a class can be unregistered only when
       none of its windows remain. */
    DestroyWindow(top);
    UnregisterClass(TEXT("ConformanceWatched"), NULL);
    return 0;
}
