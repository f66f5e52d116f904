#include "window_testing.h"

#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"

namespace user_test {
namespace {

Handler& handler() {
    static Handler current;
    return current;
}

}  // namespace

std::vector<std::pair<HWND, UINT>> MessageLog::only(const std::vector<UINT>& kinds) const {
    std::vector<std::pair<HWND, UINT>> result;
    for (const Logged& entry : m_entries)
        for (UINT kind : kinds)
            if (entry.message == kind) result.emplace_back(entry.window, entry.message);
    return result;
}

std::vector<Logged> MessageLog::of(UINT message) const {
    std::vector<Logged> result;
    for (const Logged& entry : m_entries)
        if (entry.message == message) result.push_back(entry);
    return result;
}

MessageLog& message_log() {
    static MessageLog log;
    return log;
}

void set_handler(Handler new_handler) {
    handler() = std::move(new_handler);
}

LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    message_log().add(window, message, wparam, lparam);
    LRESULT result = 0;
    if (handler() && handler()(window, message, wparam, lparam, result)) return result;
    return DefWindowProcW(window, message, wparam, lparam);
}

void register_test_classes() {
    message_log().clear();
    set_handler(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = logging_proc;
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = test_class;
    RegisterClassW(&window_class);
    window_class.style = CS_DBLCLKS;
    window_class.lpszClassName = double_click_class;
    RegisterClassW(&window_class);
}

HWND create_top_level(int x, int y, int width, int height, DWORD style, DWORD ex_style,
                      LPCWSTR class_name) {
    return CreateWindowExW(ex_style, class_name, u"top", style, x, y, width, height, NULL, NULL,
                           NULL, NULL);
}

HWND create_child(HWND parent, int id, int x, int y, int width, int height, DWORD style,
                  LPCWSTR class_name) {
    return CreateWindowExW(0, class_name, u"child", style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), NULL, NULL);
}

void pump() {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

ScriptedInput::ScriptedInput(std::vector<Step> steps) : m_steps(std::move(steps)) {
    platform::current_panel().windows().set_input_source(this);
}

ScriptedInput::~ScriptedInput() {
    if (platform::has_current_panel())
        platform::current_panel().windows().set_input_source(nullptr);
}

bool ScriptedInput::next(platform::input::InputEvent& event) {
    while (m_next < m_steps.size()) {
        Step& step = m_steps[m_next++];
        if (auto* input = std::get_if<platform::input::InputEvent>(&step)) {
            event = *input;
            return true;
        }
        if (auto* pause = std::get_if<Pause>(&step))
            platform::current_panel().clock().sleep(pause->milliseconds);
        else
            std::get<Check>(step)();
    }
    return false;
}

platform::input::InputEvent tap_down(int x, int y) {
    return platform::input::StylusDown{x, y};
}
platform::input::InputEvent tap_up(int x, int y) {
    return platform::input::StylusUp{x, y};
}
platform::input::InputEvent drag(int x, int y) {
    return platform::input::StylusMove{x, y};
}
platform::input::InputEvent key(unsigned virtual_key) {
    return platform::input::KeyPress{virtual_key};
}

std::vector<Step> tap(int x, int y) {
    return {tap_down(x, y), tap_up(x, y)};
}

std::uint32_t screen_rgb(int x, int y) {
    return platform::current_panel().gdi().screen().rgb(x, y);
}

std::uint32_t on_screen(COLORREF color) {
    const auto format = platform::current_panel().gdi().screen().format();
    return platform::gdi::device_to_rgb(format, platform::gdi::to_device(format, color));
}

}  // namespace user_test
