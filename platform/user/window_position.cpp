// Where windows are: their rectangles, the z-order, showing, hiding and enabling them.
#include "platform/user/window_manager.h"

#include "platform/trace/trace.h"
#include "platform/user/frame.h"

#include <algorithm>

namespace platform::user {

std::optional<gdi::Rect> WindowManager::window_rect(HWND handle) const {
    const Window* window = find(handle);
    if (!window) return std::nullopt;
    return m_tree.screen_rect(*window);
}

std::optional<gdi::Rect> WindowManager::client_rect(HWND handle) const {
    const Window* window = find(handle);
    if (!window) return std::nullopt;
    const gdi::Size size = m_tree.client_size(*window);
    return gdi::Rect{0, 0, size.cx, size.cy};
}

std::optional<gdi::Point> WindowManager::client_origin(HWND handle) const {
    const Window* window = find(handle);
    if (!window) return std::nullopt;
    return m_tree.client_origin(*window);
}

// WM_WINDOWPOSCHANGING gets the caller's values, a size that is used at least 0, and may change
// the request; what SWP_NOMOVE or SWP_NOSIZE leave out is not used. What the window leaves
// uncovered is repainted by the windows below it, and the window itself is repainted where it
// now is. Activation comes before WM_WINDOWPOSCHANGED, which carries the window's new place, its
// SWP_NOCLIENTMOVE / SWP_NOCLIENTSIZE telling what stayed, and is sent only when something
// changed.
bool WindowManager::set_window_pos(HWND handle, HWND after, int x, int y, int width, int height,
                                   UINT flags) {
    Window* window = find(handle);
    if (!window || handle == m_tree.desktop()) return false;
    // The handler of WM_WINDOWPOSCHANGING writes into this structure, so from here on its flags
    // and values count, not the arguments.
    WINDOWPOS pos{handle, after, x, y, width, height, flags};
    if (!(flags & SWP_NOSIZE)) {
        pos.cx = std::max(0, width);
        pos.cy = std::max(0, height);
    }
    if (!(flags & SWP_NOSENDCHANGING))
        send(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may have destroyed the window. No further message is sent until the new place is
    // stored and the repainting is marked, so the pointer holds until then.
    window = find(handle);
    if (!window) return false;

    // The old state is taken before anything changes, to find the uncovered area and to tell at
    // the end what stayed.
    const bool was_shown = m_tree.is_shown(*window);
    const gdi::Rect old_screen = m_tree.screen_rect(*window);
    const gdi::Rect old_client = client_area(window->rect, window->style, window->ex_style);
    const gdi::Rect old_rect = window->rect;
    // Sizes are held at 0 or more again, as the handler may have written others. With SWP_NOMOVE
    // and an old rect of (10, 10, 60, 40), a cx of 80 and a cy of -5 give (10, 10, 90, 10).
    const gdi::Rect new_rect =
        gdi::Rect::from_size(pos.flags & SWP_NOMOVE ? old_rect.left : pos.x,
                             pos.flags & SWP_NOMOVE ? old_rect.top : pos.y,
                             pos.flags & SWP_NOSIZE ? old_rect.width() : std::max(0, pos.cx),
                             pos.flags & SWP_NOSIZE ? old_rect.height() : std::max(0, pos.cy));
    const bool moved = new_rect != old_rect;
    window->rect = new_rect;
    // Placements and visible regions are cached by geometry, so each change to the rect, style or
    // order has to be told to the tree before they are asked for again.
    if (moved) m_tree.geometry_changed();

    bool reordered = false;
    if (!(pos.flags & SWP_NOZORDER)) {
        const DWORD ex_style = window->ex_style;
        // The style bit is set before place is called, because place picks the band from it.
        // HWND_BOTTOM takes a window out of the topmost band too.
        if (m_tree.is_top_level(*window)) {
            if (pos.hwndInsertAfter == HWND_TOPMOST)
                window->ex_style |= WS_EX_TOPMOST;
            else if (pos.hwndInsertAfter == HWND_NOTOPMOST || pos.hwndInsertAfter == HWND_BOTTOM)
                window->ex_style &= ~WS_EX_TOPMOST;
        }
        if (ex_style != window->ex_style) m_tree.geometry_changed();
        // place stands first in the condition so that it runs even when the style has changed.
        reordered = m_tree.place(*window, pos.hwndInsertAfter) || ex_style != window->ex_style;
    }
    const DWORD style = window->style;
    if (pos.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
    if (window->style != style) m_tree.geometry_changed();
    // Being shown depends on the ancestors too, so SWP_SHOWWINDOW on a child of a hidden parent
    // sets its style without making it shown.
    const bool now_shown = m_tree.is_shown(*window);
    // A shown top-level window is activated, and raised unless the call placed it.
    const bool activates =
        was_shown && now_shown && !(pos.flags & SWP_NOACTIVATE) && m_tree.is_top_level(*window);
    if (activates && (pos.flags & SWP_NOZORDER))
        reordered = m_tree.place(*window, HWND_TOP) || reordered;

    const bool changed =
        moved || reordered || (pos.flags & SWP_FRAMECHANGED) || was_shown != now_shown;
    if (changed && !(pos.flags & SWP_NOREDRAW)) {
        // The tree already has the new geometry here, so the old area goes to whichever windows
        // can be seen there now.
        if (was_shown) invalidate_screen(old_screen);
        if (now_shown) invalidate_whole(handle);
    }
    if (was_shown != now_shown)
        after_visibility_change(handle, now_shown, pos.flags);
    else if (activates)
        activate(handle, false);

    // The window is looked up again after the activation. If it is gone the call still succeeds,
    // without a last message.
    window = find(handle);
    if (!window || !changed) return true;
    WINDOWPOS done = pos;
    // The real place is filled in even where SWP_NOMOVE or SWP_NOSIZE left values unused. Both
    // client rectangles are relative to the parent, so a plain move by (5, 0) adds
    // SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
    done.x = window->rect.left;
    done.y = window->rect.top;
    done.cx = window->rect.width();
    done.cy = window->rect.height();
    const gdi::Rect new_client = client_area(window->rect, window->style, window->ex_style);
    if (new_client.left == old_client.left && new_client.top == old_client.top)
        done.flags |= SWP_NOCLIENTMOVE;
    if (new_client.width() == old_client.width() && new_client.height() == old_client.height())
        done.flags |= SWP_NOCLIENTSIZE;
    send(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return true;
}

void WindowManager::after_visibility_change(HWND handle, bool shown, UINT flags) {
    const Window& window = *find(handle);
    // Children are neither recorded nor activated.
    if (!m_tree.is_top_level(window)) return;
    if (shown) {
        record_shown(window);
        // A disabled window is shown without becoming active. It is raised when the call did not
        // place it in the z-order itself.
        if (!(flags & SWP_NOACTIVATE) && !(window.style & WS_DISABLED))
            activate(handle, (flags & SWP_NOZORDER) != 0);
    } else if (m_active == handle) {
        activate_another(handle);
    }
}

void WindowManager::record_shown(const Window& window) {
    const gdi::Rect place = m_tree.screen_rect(window);
    m_trace.record({{"event", "window"},
                    {"title", trace::text_value(window.text.c_str())},
                    {"x", place.left},
                    {"y", place.top},
                    {"width", place.width()},
                    {"height", place.height()},
                    {"topmost", (window.ex_style & WS_EX_TOPMOST) != 0}});
}

bool WindowManager::move_window(HWND window, int x, int y, int width, int height, bool repaint) {
    // Without repaint, neither the uncovered area nor the window's new place is invalidated.
    return set_window_pos(window, nullptr, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool WindowManager::show_window(HWND handle, int command) {
    const Window* window = find(handle);
    if (!window) return false;
    const bool was_visible = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    // The window's own style bit decides here, not whether its ancestors are shown. Without a
    // change no message is sent and nothing is activated.
    if (show == was_visible) return was_visible;
    // Sent while the old state still holds; the handler may destroy the window, hence the second
    // lookup.
    send(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    window = find(handle);
    if (!window) return was_visible;
    UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Hiding, the two commands that show without activating, and child windows leave the active
    // window to others.
    if (!show || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || (window->style & WS_CHILD))
        flags |= SWP_NOACTIVATE;
    set_window_pos(handle, nullptr, 0, 0, 0, 0, flags);
    return was_visible;
}

bool WindowManager::is_visible(HWND handle) const {
    const Window* window = find(handle);
    return window && m_tree.is_shown(*window);
}

bool WindowManager::is_enabled(HWND handle) const {
    const Window* window = find(handle);
    // Only the window's own style counts; a disabled parent does not make its children report as
    // disabled.
    return window && !(window->style & WS_DISABLED);
}

// A window being disabled loses the focus and the capture it or its children hold.
bool WindowManager::enable_window(HWND handle, bool enable) {
    Window* window = find(handle);
    if (!window) return false;
    const bool was_disabled = (window->style & WS_DISABLED) != 0;
    // Equal values mean a change: enabling a window that was not disabled compares true with false
    // and returns without WM_ENABLE.
    if (enable != was_disabled) return was_disabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // The style is set first, so the window already counts as disabled while focus and capture
        // are given up, and WM_ENABLE comes after both.
        if (m_focus && m_tree.is_within(m_focus, handle)) set_focus(nullptr);
        if (m_capture && m_tree.is_within(m_capture, handle)) release_capture();
    }
    send(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

}  // namespace platform::user
