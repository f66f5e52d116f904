#pragma once

// What the window system's and the framework's tests share: a message log filled by test window
// procedures, a test window class, a scripted input source, and a way to let the panel paint.
#include <windows.h>

#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace user_test {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool operator==(const Logged&) const = default;
};

// Messages that test procedures saw, in order.
class MessageLog {
public:
    void add(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        m_entries.push_back({window, message, wparam, lparam});
    }
    void clear() { m_entries.clear(); }
    const std::vector<Logged>& entries() const { return m_entries; }
    // The messages among `kinds`, in order, each with its window.
    std::vector<std::pair<HWND, UINT>> only(const std::vector<UINT>& kinds) const;
    std::vector<Logged> of(UINT message) const;

private:
    std::vector<Logged> m_entries;
};

MessageLog& message_log();

// A class whose procedure logs every message and hands it to DefWindowProc; the handler, when
// set, answers first (returning true when it handled the message).
inline constexpr const char16_t* test_class = u"VantrelTestWindow";
inline constexpr const char16_t* double_click_class = u"VantrelTestDoubleClicks";
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void set_handler(Handler handler);
void register_test_classes();
LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

HWND create_top_level(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
                      DWORD ex_style = 0, LPCWSTR class_name = test_class);
HWND create_child(HWND parent, int id, int x, int y, int width, int height,
                  DWORD style = WS_CHILD | WS_VISIBLE, LPCWSTR class_name = test_class);

// Dispatches every message waiting, paint messages included.
void pump();

// Input a test script gives: events, pauses of the panel clock, and checks run when the
// window system asks for the next event.
struct Pause {
    DWORD milliseconds;
};
using Check = void (*)();
using Step = std::variant<platform::input::InputEvent, Pause, Check>;

class ScriptedInput : public platform::input::InputSource {
public:
    explicit ScriptedInput(std::vector<Step> steps);
    ~ScriptedInput() override;
    bool next(platform::input::InputEvent& event) override;
    void frame_ready(const platform::gdi::Surface&) override { ++m_frames; }
    int frames() const { return m_frames; }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_frames = 0;
};

platform::input::InputEvent tap_down(int x, int y);
platform::input::InputEvent tap_up(int x, int y);
platform::input::InputEvent drag(int x, int y);
platform::input::InputEvent key(unsigned virtual_key);
// A tap: down and up at one point.
std::vector<Step> tap(int x, int y);

// The screen pixel at (x, y), and a colour as the screen stores it, both as 0x00RRGGBB.
std::uint32_t screen_rgb(int x, int y);
std::uint32_t on_screen(COLORREF color);

// Definitions.

inline Handler& handler() {
    static Handler current;
    return current;
}

inline std::vector<std::pair<HWND, UINT>> MessageLog::only(const std::vector<UINT>& kinds) const {
    std::vector<std::pair<HWND, UINT>> result;
    for (const Logged& entry : m_entries)
        for (UINT kind : kinds)
            if (entry.message == kind) result.emplace_back(entry.window, entry.message);
    return result;
}

inline std::vector<Logged> MessageLog::of(UINT message) const {
    std::vector<Logged> result;
    for (const Logged& entry : m_entries)
        if (entry.message == message) result.push_back(entry);
    return result;
}

inline MessageLog& message_log() {
    static MessageLog log;
    return log;
}

inline void set_handler(Handler new_handler) {
    handler() = std::move(new_handler);
}

inline LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    message_log().add(window, message, wparam, lparam);
    LRESULT result = 0;
    if (handler() && handler()(window, message, wparam, lparam, result)) return result;
    return DefWindowProcW(window, message, wparam, lparam);
}

inline void register_test_classes() {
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

inline HWND create_top_level(int x, int y, int width, int height, DWORD style, DWORD ex_style,
                             LPCWSTR class_name) {
    return CreateWindowExW(ex_style, class_name, u"top", style, x, y, width, height, NULL, NULL,
                           NULL, NULL);
}

inline HWND create_child(HWND parent, int id, int x, int y, int width, int height, DWORD style,
                         LPCWSTR class_name) {
    return CreateWindowExW(0, class_name, u"child", style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), NULL, NULL);
}

inline void pump() {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

inline ScriptedInput::ScriptedInput(std::vector<Step> steps) : m_steps(std::move(steps)) {
    platform::current_panel().windows().set_input_source(this);
}

inline ScriptedInput::~ScriptedInput() {
    if (platform::has_current_panel())
        platform::current_panel().windows().set_input_source(nullptr);
}

inline bool ScriptedInput::next(platform::input::InputEvent& event) {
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

inline platform::input::InputEvent tap_down(int x, int y) {
    return platform::input::StylusDown{x, y};
}
inline platform::input::InputEvent tap_up(int x, int y) {
    return platform::input::StylusUp{x, y};
}
inline platform::input::InputEvent drag(int x, int y) {
    return platform::input::StylusMove{x, y};
}
inline platform::input::InputEvent key(unsigned virtual_key) {
    return platform::input::KeyPress{virtual_key};
}

inline std::vector<Step> tap(int x, int y) {
    return {tap_down(x, y), tap_up(x, y)};
}

inline std::uint32_t screen_rgb(int x, int y) {
    return platform::current_panel().gdi().screen().rgb(x, y);
}

inline std::uint32_t on_screen(COLORREF color) {
    const auto format = platform::current_panel().gdi().screen().format();
    return platform::gdi::device_to_rgb(format, platform::gdi::to_device(format, color));
}

}  // namespace user_test
