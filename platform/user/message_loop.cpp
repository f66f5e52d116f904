// The message queue as programs see it: posting, getting, peeking, translating, dispatching.
#include "platform/user/window_manager.h"

#include "platform/clock/clock.h"

#include <vector>

namespace platform::user {
namespace {

// The character a key gives when it is translated.
char16_t key_character(WPARAM key) {
    switch (key) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_SPACE:
            return static_cast<char16_t>(key);
        default:
            if (key >= '0' && key <= '9') return static_cast<char16_t>(key);
            if (key >= 'A' && key <= 'Z') return static_cast<char16_t>(key - 'A' + 'a');
            return 0;
    }
}

}  // namespace

bool WindowManager::post(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window && !is_window(window)) return false;
    m_queue.post(
        MSG{window, message, wparam, lparam, m_clock.tick_count(), POINT{m_stylus.x, m_stylus.y}});
    return true;
}

// Posted and input messages first, then the quit request, then a window that needs painting.
bool WindowManager::peek_message(MSG& message, HWND window, UINT first, UINT last, UINT remove) {
    if (m_checkpoint) m_checkpoint();
    const auto in_range = [first, last](UINT id) {
        return (first == 0 && last == 0) || (id >= first && id <= last);
    };
    const auto accepts = [&](const MSG& queued) {
        return in_range(queued.message) &&
               (!window || queued.hwnd == window || is_child(window, queued.hwnd));
    };
    const bool removing = (remove & PM_REMOVE) != 0;
    if (const auto queued = m_queue.take(accepts, removing)) {
        message = *queued;
        return true;
    }
    const POINT point{m_stylus.x, m_stylus.y};
    if (const auto quit = m_queue.take_quit(removing)) {
        message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*quit), 0, m_clock.tick_count(), point};
        return true;
    }
    if (in_range(WM_PAINT)) {
        if (const HWND dirty = next_to_paint(window)) {
            message = MSG{dirty, WM_PAINT, 0, 0, m_clock.tick_count(), point};
            return true;
        }
    }
    return false;
}

bool WindowManager::get_message(MSG& message, HWND window, UINT first, UINT last) {
    for (;;) {
        if (peek_message(message, window, first, last, PM_REMOVE))
            return message.message != WM_QUIT;
        if (!wait_for_input()) {
            message = MSG{nullptr, WM_QUIT, 0, 0, m_clock.tick_count(), POINT{}};
            return false;
        }
    }
}

bool WindowManager::translate_message(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const char16_t character = key_character(message.wParam);
    if (!character) return false;
    post(message.hwnd, WM_CHAR, character, message.lParam);
    return true;
}

LRESULT WindowManager::dispatch_message(const MSG& message) {
    return send(message.hwnd, message.message, message.wParam, message.lParam);
}

// The tree's own order is walked until a frame is to be painted: WM_NCPAINT may change the
// tree, so the rest of the walk goes over a copy of the order as it was.
HWND WindowManager::next_to_paint(HWND filter) {
    const std::vector<HWND>& order = m_tree.paint_order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Window* window = find(order[i]);
        if (!window || !m_tree.is_shown(*window)) continue;
        if (filter && order[i] != filter && !is_child(filter, order[i])) continue;
        if (!window->update.empty()) return order[i];
        if (window->frame_pending) {
            const std::vector<HWND> rest(order.begin() + static_cast<std::ptrdiff_t>(i),
                                         order.end());
            return next_to_paint(filter, rest);
        }
    }
    return nullptr;
}

HWND WindowManager::next_to_paint(HWND filter, const std::vector<HWND>& order) {
    for (HWND handle : order) {
        const Window* window = find(handle);
        if (!window || !m_tree.is_shown(*window)) continue;
        if (filter && handle != filter && !is_child(filter, handle)) continue;
        if (!window->update.empty()) return handle;
        if (window->frame_pending) paint_frame(handle);
    }
    return nullptr;
}

}  // namespace platform::user
