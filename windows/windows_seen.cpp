// The program's windows, dialogs, message boxes and commands, traced as the panel's window
// manager, dialog manager and message boxes trace theirs. Windows are seen through a hook on
// their creation and the messages sent to them, so that every window is seen, whoever made it;
// the message boxes and dialogs the program asks for through its calls.
#include "windows/device_part.h"
#include "windows/trace_writer.h"

#include <set>
#include <string>

namespace vantrel::windows {
namespace {

// The dialogs the program's own dialog calls made: the commands that reach one are traced.
std::set<HWND> program_dialogs;
// The next top-level window created is the dialog a dialog call of the program is making.
bool dialog_pending = false;

std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool is_top_level(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
}

void record_shown(HWND window) {
    RECT place;
    if (!GetWindowRect(window, &place)) return;
    const std::wstring title = window_text(window);
    Event event("window");
    record(event.text("title", title.c_str())
               .number("x", place.left)
               .number("y", place.top)
               .number("width", place.right - place.left)
               .number("height", place.bottom - place.top)
               .flag("topmost", (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0));
}

// The control is named by its text.
void record_command(HWND dialog, WPARAM wparam) {
    const HWND control = GetDlgItem(dialog, LOWORD(wparam));
    const std::wstring text = control != nullptr ? window_text(control) : std::wstring();
    Event event("command");
    record(event.number("id", LOWORD(wparam))
               .number("notification", HIWORD(wparam))
               .text("control", text.c_str()));
}

LRESULT CALLBACK on_creation(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND && dialog_pending) {
        const HWND window = reinterpret_cast<HWND>(wparam);
        const auto* creation = reinterpret_cast<CBT_CREATEWNDW*>(lparam);
        if ((creation->lpcs->style & WS_CHILD) == 0) {
            program_dialogs.insert(window);
            dialog_pending = false;
        }
    } else if (code == HCBT_DESTROYWND) {
        program_dialogs.erase(reinterpret_cast<HWND>(wparam));
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK on_sent(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && tracing()) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
        if (sent->message == WM_WINDOWPOSCHANGED) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
            if ((position->flags & SWP_SHOWWINDOW) != 0 && is_top_level(sent->hwnd))
                record_shown(sent->hwnd);
        } else if (sent->message == WM_COMMAND && program_dialogs.contains(sent->hwnd)) {
            record_command(sent->hwnd, sent->wParam);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

INT_PTR traced_dialog(UINT template_id, INT_PTR result) {
    Event event("dialog");
    record(event.number("template", template_id)
               .flag("ok", result != -1)
               .number("result", static_cast<std::int64_t>(result)));
    return result;
}

}  // namespace

void install_window_hooks() {
    const DWORD thread = GetCurrentThreadId();
    SetWindowsHookExW(WH_CBT, on_creation, nullptr, thread);
    SetWindowsHookExW(WH_CALLWNDPROC, on_sent, nullptr, thread);
}

}  // namespace vantrel::windows

using namespace vantrel::windows;

extern "C" {

int WINAPI DeviceMessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    Event event("message_box");
    record(event.text("text", text).text("caption", caption).number("type", type));
    return MessageBoxW(owner, text, caption, type);
}

INT_PTR WINAPI DeviceDialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner,
                                     DLGPROC procedure, LPARAM parameter) {
    dialog_pending = true;
    const INT_PTR result = DialogBoxParamW(instance, name, owner, procedure, parameter);
    dialog_pending = false;
    // A template named by its text has no number to trace.
    return traced_dialog(IS_INTRESOURCE(name) ? LOWORD(reinterpret_cast<ULONG_PTR>(name)) : 0,
                         result);
}

INT_PTR WINAPI DeviceDialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog, HWND owner,
                                             DLGPROC procedure, LPARAM parameter) {
    dialog_pending = true;
    const INT_PTR result = DialogBoxIndirectParamW(instance, dialog, owner, procedure, parameter);
    dialog_pending = false;
    return traced_dialog(0, result);
}

}  // extern "C"
