#pragma once

#include "platform/gdi/geometry.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/double_click.h"
#include "platform/user/message_queue.h"
#include "platform/user/program_images.h"
#include "platform/user/system_colors.h"
#include "platform/user/window_class.h"
#include "platform/user/window_tree.h"

#include <winuser.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::gdi {
class Gdi;
}
namespace platform::trace {
class Trace;
}
namespace platform::clock {
class Clock;
}
namespace platform::input {
class InputSource;
struct StylusDown;
struct StylusMove;
struct StylusUp;
struct KeyPress;
struct Character;
}  // namespace platform::input

namespace platform::user {

// What CreateWindowExW is given.
struct WindowCreation {
    DWORD ex_style = 0;
    LPCWSTR class_name = nullptr;
    LPCWSTR title = nullptr;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;
    HMENU menu = nullptr;  // a child window's ID
    HINSTANCE instance = nullptr;
    void* param = nullptr;
};

// The panel's window system: its windows and their classes, messages, input, focus and
// capture, and painting straight into the screen. Windows draw into the framebuffer clipped to
// their visible part; what a window uncovers is invalidated in the windows below it. Failures are
// the values the API gives; only the checkpoint may throw (the panel ending the program).
class WindowManager {
public:
    // The controls' classes are registered after the window manager's own, in their order.
    WindowManager(gdi::Gdi& gdi, trace::Trace& trace, clock::Clock& clock,
                  std::span<const SystemClass> controls);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    gdi::Gdi& gdi() { return m_gdi; }
    const SystemColors& colors() const { return m_colors; }
    DialogManager& dialogs() { return m_dialogs; }
    ProgramIcons& icons() { return m_icons; }
    // Where a person's input comes from; without one, waiting for input finds none (the
    // window manager does not own it).
    void set_input_source(input::InputSource* source) { m_input = source; }
    // The input source has run out: modal loops end and the run ends.
    bool switched_off() const { return m_switched_off; }
    // Called whenever the program asks for its next message, that is whenever control comes
    // back to the panel between two messages.
    void set_checkpoint(std::function<void()> checkpoint) { m_checkpoint = std::move(checkpoint); }

    // Classes.
    ATOM register_class(const WNDCLASSW& window_class);
    bool unregister_class(LPCWSTR name);
    bool class_info(LPCWSTR name, WNDCLASSW& info) const;
    // Registers a class of the system unless a class of its name is registered already.
    void register_system_class(const SystemClass& system_class);

    // Windows.
    HWND create_window(const WindowCreation& creation);
    bool destroy_window(HWND window);
    bool is_window(HWND window) const { return m_tree.contains(window); }
    bool is_child(HWND parent, HWND window) const;
    HWND desktop() const { return m_tree.desktop(); }
    // A child's parent, or a top-level window's owner.
    HWND parent(HWND window) const;
    HWND related_window(HWND window, UINT relation) const;
    HWND dialog_item(HWND dialog, int id) const;
    int control_id(HWND window) const;
    HWND window_from_point(gdi::Point screen) const { return m_tree.window_at(screen); }
    // GWLP_* values, or the class's extra bytes at a non-negative offset (size bytes wide).
    LONG_PTR window_long(HWND window, int index, std::size_t size) const;
    LONG_PTR set_window_long(HWND window, int index, LONG_PTR value, std::size_t size);
    int system_metric(int index) const;

    // Text, through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH.
    bool set_text(HWND window, const char16_t* text);
    int text(HWND window, char16_t* buffer, int capacity);
    int text_length(HWND window);
    // What DefWindowProc keeps.
    std::u16string_view stored_text(HWND window) const;

    // Places. Window rectangles are on the screen, client rectangles start at (0, 0).
    std::optional<gdi::Rect> window_rect(HWND window) const;
    std::optional<gdi::Rect> client_rect(HWND window) const;
    std::optional<gdi::Point> client_origin(HWND window) const;
    bool set_window_pos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
    bool move_window(HWND window, int x, int y, int width, int height, bool repaint);
    // Whether the window was visible before.
    bool show_window(HWND window, int command);
    bool is_visible(HWND window) const;
    bool is_enabled(HWND window) const;
    // Whether the window was disabled before.
    bool enable_window(HWND window, bool enable);

    // Messages.
    LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT call_window_proc(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT default_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool post(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void post_quit(int exit_code) { m_queue.post_quit(exit_code); }
    // False for WM_QUIT, and when no more input will come.
    bool get_message(MSG& message, HWND window, UINT first, UINT last);
    bool peek_message(MSG& message, HWND window, UINT first, UINT last, UINT remove);
    bool translate_message(const MSG& message);
    LRESULT dispatch_message(const MSG& message);
    // Waits for the next input event and posts its messages. False when there is no input
    // source or it has run out.
    bool wait_for_input();
    // Lets up to that long pass while a program of the host holds the screen: the screen is
    // shown as it is, the person's input is not the panel's, and the panel notices when it is
    // switched off. False when there is no input source or it has run out.
    bool pass_time(std::chrono::milliseconds at_most);

    // Input.
    HWND set_capture(HWND window);
    bool release_capture();
    HWND capture() const { return m_capture; }
    HWND set_focus(HWND window);
    HWND focus() const { return m_focus; }
    HWND set_active_window(HWND window);
    HWND active_window() const { return m_active; }

    // Painting.
    bool invalidate(HWND window, const gdi::Rect* rect, bool erase);
    bool validate(HWND window, const gdi::Rect* rect);
    bool update_window(HWND window);
    // The update region's bounds in client coordinates; empty when there is nothing to paint.
    std::optional<gdi::Rect> update_rect(HWND window, bool erase);
    HDC begin_paint(HWND window, PAINTSTRUCT& paint);
    bool end_paint(HWND window, const PAINTSTRUCT& paint);
    HDC get_dc(HWND window);
    HDC get_window_dc(HWND window);
    bool release_dc(HWND window, HDC dc);

private:
    Window* find(HWND window) { return m_tree.find(window); }
    const Window* find(HWND window) const { return m_tree.find(window); }
    void destroy_owned_windows(HWND owner);
    void forget_window(HWND window);

    // Places and the z-order.
    void after_visibility_change(HWND window, bool shown, UINT flags);
    void record_shown(const Window& window);
    // Activates the window's top-level window, brought to the top of its band when raise is
    // set; returns the window that was active.
    HWND activate(HWND window, bool raise);
    void activate_another(HWND leaving);

    // Input events.
    // Shows the frame drawn since the last wait; false when there is no input to wait for.
    bool ready_to_wait();
    void switch_off();
    void deliver(const input::StylusDown& down);
    void deliver(const input::StylusMove& move);
    void deliver(const input::StylusUp& up);
    void deliver(const input::KeyPress& key);
    void deliver(const input::Character& character);
    void post_stylus(UINT message, HWND target, gdi::Point screen);
    HWND stylus_target(gdi::Point screen) const;
    HWND keyboard_target() const { return m_focus ? m_focus : m_active; }

    // Painting.
    void add_update(Window& window, const gdi::Region& client_region, bool erase);
    void invalidate_children(Window& window, const gdi::Rect& client_area, bool erase);
    void invalidate_whole(HWND window);
    void invalidate_screen(const gdi::Rect& area);
    HWND next_to_paint(HWND filter);
    HWND next_to_paint(HWND filter, const std::vector<HWND>& order);
    void paint_frame(HWND window);
    void draw_frame(HWND window, HDC dc);
    HDC window_dc(HWND window, bool client_only, const gdi::Region* within);
    HDC screen_dc();
    LRESULT erase_background(HWND window, HDC dc);

    gdi::Gdi& m_gdi;
    trace::Trace& m_trace;
    clock::Clock& m_clock;
    SystemColors m_colors;
    ClassRegistry m_classes;
    WindowTree m_tree;
    MessageQueue m_queue;
    DoubleClick m_double_click;
    DialogManager m_dialogs;
    ProgramIcons m_icons;
    input::InputSource* m_input = nullptr;
    std::function<void()> m_checkpoint;
    HWND m_capture = nullptr;
    HWND m_focus = nullptr;
    HWND m_active = nullptr;
    bool m_switched_off = false;
    bool m_frame_dirty = false;
    std::optional<unsigned> m_key_up;
    gdi::Point m_stylus;
    bool m_stylus_down = false;
    HFONT m_caption_font = nullptr;
    // The DCs handed out for windows, and the window each belongs to. Few are out at a time and
    // the last one handed out is the first one back, so a list searched from its end, which
    // keeps its storage from one paint to the next, finds them at once.
    std::vector<std::pair<HDC, HWND>> m_dcs;
};

}  // namespace platform::user
