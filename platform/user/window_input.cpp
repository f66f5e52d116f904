// Capture, focus and activation, and the person's input turned into messages.
#include "platform/user/window_manager.h"

#include "platform/clock/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/trace/trace.h"

namespace platform::user {

// WM_CAPTURECHANGED reaches the window that held the capture once the capture has moved; a
// window taking the capture it already holds hears of it too, with itself as the new holder.
HWND WindowManager::set_capture(HWND window) {
    // A handle that is no longer a window leaves the capture as it was; null is allowed and
    // releases it.
    if (window && !is_window(window)) return nullptr;
    const HWND previous = m_capture;
    // The new holder is stored before the message goes out, so the old holder's procedure already
    // sees it and may change it again.
    m_capture = window;
    if (previous) send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

bool WindowManager::release_capture() {
    // With nobody holding the capture, nothing is sent and the result is still true.
    set_capture(nullptr);
    return true;
}

HWND WindowManager::set_focus(HWND handle) {
    if (!handle) {
        const HWND previous = m_focus;
        // Cleared before WM_KILLFOCUS, so a handler asking for the focus finds none. The active
        // window stays as it is.
        m_focus = nullptr;
        if (previous) send(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    const Window* window = find(handle);
    // A disabled window and the desktop can't take the focus; the present focus is left alone.
    if (!window || (window->style & WS_DISABLED) || handle == m_tree.desktop()) return nullptr;
    const HWND top = m_tree.top_level_of(handle);
    if (top != m_active) {
        activate(top, true);
        // Activation sends messages, and their handlers may have destroyed the window. The pointer
        // found above must not be used from here on.
        if (!is_window(handle)) return nullptr;
    }
    // Read only now, because a WM_ACTIVATE handler may have moved the focus, perhaps to this very
    // window, in which case nothing is left to send.
    const HWND previous = m_focus;
    if (previous == handle) return previous;
    m_focus = handle;
    if (previous) send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    // The WM_KILLFOCUS handler may have given the focus to another window; WM_SETFOCUS then must
    // not reach this one.
    if (m_focus == handle) send(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WindowManager::set_active_window(HWND window) {
    if (window && !is_window(window)) return nullptr;
    return activate(window, true);
}

// Makes the top-level window that holds the handle the active one; null or the desktop leaves none
// active. The result is the window active before, even if that is the same one.
HWND WindowManager::activate(HWND handle, bool raise) {
    HWND top = handle ? m_tree.top_level_of(handle) : nullptr;
    if (top == m_tree.desktop()) top = nullptr;
    // Raising comes before the check for a change, so a window that is already active can still
    // come to the top. It is repainted only if place reports true and it is shown.
    if (Window* window = find(top);
        window && raise && m_tree.place(*window, HWND_TOP) && m_tree.is_shown(*window))
        invalidate_whole(top);
    const HWND previous = m_active;
    if (top == previous) return previous;
    m_active = top;
    if (previous)
        send(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    // The WM_ACTIVATE sent to the old window may have activated yet another; this one is then not
    // told that it is active.
    if (top && m_active == top)
        send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
    // Focus doesn't outlive activation. set_focus with null never calls activate, so the two can't
    // recurse here.
    if (!m_active && m_focus) set_focus(nullptr);
    return previous;
}

// The owner takes over from a window going away, else the highest window that can.
void WindowManager::activate_another(HWND leaving) {
    HWND next = nullptr;
    const Window* window = find(leaving);
    if (const Window* owner = window ? find(window->owner) : nullptr;
        owner && m_tree.is_shown(*owner) && !(owner->style & WS_DISABLED) && !owner->destroying)
        next = owner->handle;
    // The candidates are tried in list order, and the first usable one wins. An owner chosen above
    // ends the loop at once.
    for (HWND candidate : m_tree.top_level_windows()) {
        if (next) break;
        const Window& other = *find(candidate);
        if (candidate != leaving && (other.style & WS_VISIBLE) && !(other.style & WS_DISABLED) &&
            !other.destroying)
            next = candidate;
    }
    // The order of the windows is left alone. With no candidate this clears the active window and,
    // through activate, the focus.
    activate(next, false);
}

// Takes one step of input and returns false when there is none to come. True promises only that a
// step was taken, since an event without a target posts nothing.
bool WindowManager::wait_for_input() {
    // A KeyPress event covers the whole stroke. Its WM_KEYDOWN was posted by deliver, and the
    // release is made up here on the next call, before new input is read, for whichever window has
    // the keyboard by then.
    if (m_key_up) {
        // The low bit is a repeat count of 1; bits 30 and 31 say that the key was down and is now
        // being released.
        if (const HWND target = keyboard_target())
            post(target, WM_KEYUP, *m_key_up, static_cast<LPARAM>(0xC0000001u));
        m_key_up.reset();
        return true;
    }
    if (!ready_to_wait()) return false;
    input::InputEvent event;
    if (!m_input->next(event)) {
        switch_off();
        return false;
    }
    // The event's type selects the deliver overload.
    std::visit([this](const auto& happened) { deliver(happened); }, event);
    return true;
}

// Lets time pass without reading an event. A false answer from the input means the same as in
// wait_for_input: the panel is switched off.
bool WindowManager::pass_time(std::chrono::milliseconds at_most) {
    if (!ready_to_wait()) return false;
    if (m_input->pass_time(at_most)) return true;
    switch_off();
    return false;
}

bool WindowManager::ready_to_wait() {
    if (m_switched_off || !m_input) return false;
    // A changed picture is handed over before each wait, so the person sees the result of earlier
    // messages. The flag is cleared first, so the same picture isn't handed over twice.
    if (m_frame_dirty) {
        m_frame_dirty = false;
        m_input->frame_ready(m_gdi.screen());
    }
    return true;
}

void WindowManager::switch_off() {
    // From here on ready_to_wait refuses, so the input isn't asked again and the event is recorded
    // once.
    m_switched_off = true;
    m_trace.record({{"event", "power_off"}});
}

// The capture window gets the stylus wherever it is; otherwise the window under it, unless it or
// a window it lies in is disabled (the owner of a modal dialog and its controls): then nothing
// gets it.
HWND WindowManager::stylus_target(gdi::Point screen) const {
    if (m_capture) return m_capture;
    const HWND under = m_tree.window_at(screen);
    // The climb follows parents, not owners, and stops at the desktop.
    for (const Window* window = find(under); window && window->handle != m_tree.desktop();
         window = find(window->parent)) {
        if (window->style & WS_DISABLED) return nullptr;
    }
    return under;
}

void WindowManager::deliver(const input::StylusDown& down) {
    m_stylus = {down.x, down.y};
    m_stylus_down = true;
    HWND target = stylus_target(m_stylus);
    if (!target) return;
    if (!m_capture) {
        const HWND top = m_tree.top_level_of(target);
        // A press on the desktop activates nothing, and neither does one in the window that is
        // already active.
        if (top != m_tree.desktop() && top != m_active) activate(top, true);
        // Activation may have raised, moved, disabled or destroyed windows, so the target is
        // worked out again from the same point.
        target = stylus_target(m_stylus);
    }
    post_stylus(WM_LBUTTONDOWN, target, m_stylus);
}

void WindowManager::deliver(const input::StylusMove& move) {
    m_stylus = {move.x, move.y};
    post_stylus(WM_MOUSEMOVE, stylus_target(m_stylus), m_stylus);
}

void WindowManager::deliver(const input::StylusUp& up) {
    m_stylus = {up.x, up.y};
    // Moves posted after this no longer carry MK_LBUTTON.
    m_stylus_down = false;
    post_stylus(WM_LBUTTONUP, stylus_target(m_stylus), m_stylus);
}

void WindowManager::deliver(const input::KeyPress& key) {
    const HWND target = keyboard_target();
    if (!target) return;
    post(target, WM_KEYDOWN, key.virtual_key, 1);
    // Remembered for wait_for_input to post the release. Without a target there is no key-down,
    // and so no key-up either.
    m_key_up = key.virtual_key;
}

void WindowManager::deliver(const input::Character& character) {
    if (const HWND target = keyboard_target()) post(target, WM_CHAR, character.code_unit, 1);
}

// Client messages carry client coordinates; a press outside the client area of a window that
// has no capture is a non-client press in screen coordinates.
void WindowManager::post_stylus(UINT message, HWND target, gdi::Point screen) {
    const Window* window = find(target);
    if (!window) return;
    const gdi::Rect client = m_tree.client_screen_rect(*window);
    if (!m_capture && !client.contains(screen)) {
        // Moves over the frame or caption are dropped; only presses and releases there are
        // reported.
        if (message == WM_MOUSEMOVE) return;
        // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a
        // window with just a border has no caption. The caption is the part above the client area
        // and no wider than it.
        const bool caption = (window->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top &&
                             screen.x >= client.left && screen.x < client.right;
        post(target, message == WM_LBUTTONUP ? WM_NCLBUTTONUP : WM_NCLBUTTONDOWN,
             caption ? HTCAPTION : HTBORDER, MAKELPARAM(screen.x, screen.y));
        return;
    }
    // A press on the frame has returned already, so only client presses reach the double-click
    // check. When it accepts one, WM_LBUTTONDBLCLK takes the place of the second WM_LBUTTONDOWN.
    if (message == WM_LBUTTONDOWN &&
        m_double_click.press(target, (window->window_class->style & CS_DBLCLKS) != 0, screen,
                             m_clock.tick_count()))
        message = WM_LBUTTONDBLCLK;
    const WPARAM keys = message != WM_LBUTTONUP && m_stylus_down ? MK_LBUTTON : 0;
    // With the client area at (100, 50), a press at (130, 70) is posted as (30, 20). Under capture
    // the point may lie outside: x 95 gives -5, kept as a signed 16-bit value in the low word.
    post(target, message, keys, MAKELPARAM(screen.x - client.left, screen.y - client.top));
}

}  // namespace platform::user
