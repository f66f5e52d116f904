#pragma once

// What the window system's tests share: a message log filled by test window procedures, a test
// window class, a scripted input source, and a way to let the panel paint.
#include <windows.h>

#include "platform/input/input_event.h"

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
    void frame_ready() override { ++m_frames; }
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

}  // namespace user_test
