// Update regions, paint DCs and the frame. Windows draw straight into the screen, clipped to the
// part of them that can be seen.
#include "platform/user/window_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/user/frame.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::user {
namespace {

RECT to_rect(const gdi::Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

// The region is in client coordinates and each rectangle is cut to the client area before it joins
// the update region. The erase request is kept when something is left after the cut, and a later
// call without it does not take back an earlier one.
void WindowManager::add_update(Window& window, const gdi::Region& client_region, bool erase) {
    const gdi::Size size = m_tree.client_size(window);
    bool added = false;
    for (const gdi::Rect& rect : client_region.rects()) {
        const gdi::Rect part = gdi::intersect(rect, {0, 0, size.cx, size.cy});
        if (part.empty()) continue;
        window.update.unite(part);
        added = true;
    }
    if (added && erase) window.erase_pending = true;
}

// Without WS_CLIPCHILDREN a parent paints under its children, so they are invalidated with it.
// No message is sent on the way, so the list of children stays as it is.
void WindowManager::invalidate_children(Window& window, const gdi::Rect& area, bool erase) {
    if (window.style & WS_CLIPCHILDREN) return;
    for (HWND handle : window.children) {
        Window& child = *find(handle);
        if (!(child.style & WS_VISIBLE)) continue;
        // A child's rect is in its parent's client coordinates, as the area is, so the two can be
        // cut directly. A frameless child at (10, 20, 200, 200) under the area (0, 0, 100, 100)
        // gives the part (10, 20, 100, 100), which is (0, 0, 90, 80) in the child's own
        // coordinates.
        const gdi::Rect part = gdi::intersect(area, child.rect);
        if (part.empty()) continue;
        const gdi::Rect client = client_area(child.rect, child.style, child.ex_style);
        const gdi::Rect inside = gdi::intersect(part, client);
        // An update region covers the client area alone, so a part that reaches past it is noted
        // as a pending frame instead.
        if (inside != part && has_frame(child.style, child.ex_style)) child.frame_pending = true;
        if (inside.empty()) continue;
        const gdi::Rect local = gdi::offset(inside, -client.left, -client.top);
        add_update(child, gdi::Region(local), erase);
        invalidate_children(child, local, erase);
    }
}

bool WindowManager::invalidate(HWND handle, const gdi::Rect* rect, bool erase) {
    if (!handle) {
        invalidate_screen(m_gdi.screen_bounds());
        return true;
    }
    Window* window = find(handle);
    if (!window) return false;
    const gdi::Size size = m_tree.client_size(*window);
    const gdi::Rect all{0, 0, size.cx, size.cy};
    const gdi::Rect area = rect ? gdi::intersect(*rect, all) : all;
    // An area that is empty after the cut still counts as success; false is kept for a handle that
    // names no window.
    if (area.empty()) return true;
    add_update(*window, gdi::Region(area), erase);
    invalidate_children(*window, area, erase);
    return true;
}

// A window shown or moved is stale everywhere, its children with it.
void WindowManager::invalidate_whole(HWND handle) {
    Window& window = *find(handle);
    // Unlike invalidate_children, this goes on into hidden children and past WS_CLIPCHILDREN, so
    // nothing below keeps an old picture.
    window.frame_pending = has_frame(window.style, window.ex_style);
    const gdi::Size size = m_tree.client_size(window);
    add_update(window, gdi::Region(gdi::Rect{0, 0, size.cx, size.cy}), true);
    const std::vector<HWND> children = window.children;
    for (HWND child : children) invalidate_whole(child);
}

// A part of the screen something left: every window that can be seen there repaints it.
void WindowManager::invalidate_screen(const gdi::Rect& area) {
    std::vector<HWND> order;
    m_tree.for_each_in_paint_order([&order](Window& window) { order.push_back(window.handle); });
    for (HWND handle : order) {
        Window& window = *find(handle);
        // The region includes the frame and comes from the tree as it is now, so a caller that
        // moves or hides a window must change the tree before calling this.
        gdi::Region visible = m_tree.visible_region(window, false);
        visible.intersect(area);
        if (visible.empty()) continue;
        const gdi::Rect client = m_tree.client_screen_rect(window);
        gdi::Region inside = visible;
        inside.intersect(client);
        // The inside region is part of the visible one, so a smaller area means that some of it
        // lies on the frame: 8000 of 10000 pixels inside leave 2000 on the frame.
        if (inside.area() != visible.area() && has_frame(window.style, window.ex_style))
            window.frame_pending = true;
        inside.offset(-client.left, -client.top);
        add_update(window, inside, true);
    }
}

bool WindowManager::validate(HWND handle, const gdi::Rect* rect) {
    Window* window = find(handle);
    if (!window) return false;
    if (rect)
        window->update.subtract(*rect);
    else
        window->update = gdi::Region();
    // An erase request belongs to the update region and goes once nothing is left to paint. A
    // pending frame is not touched.
    if (window->update.empty()) window->erase_pending = false;
    return true;
}

bool WindowManager::update_window(HWND handle) {
    const Window* window = find(handle);
    if (!window) return false;
    // A window that is not shown keeps its update region for later, and the call still succeeds.
    if (!m_tree.is_shown(*window)) return true;
    // WM_PAINT is sent straight to the window. With an update region, a pending frame is left to
    // begin_paint; without one, it is painted here.
    if (!window->update.empty())
        send(handle, WM_PAINT, 0, 0);
    else if (window->frame_pending)
        paint_frame(handle);
    return true;
}

std::optional<gdi::Rect> WindowManager::update_rect(HWND handle, bool erase) {
    Window* window = find(handle);
    if (!window) return std::nullopt;
    // Taken before WM_ERASEBKGND is sent, because its handler may change the update region or
    // destroy the window.
    const gdi::Rect bounds = window->update.empty() ? gdi::Rect{} : window->update.bounds();
    if (erase && window->erase_pending && !window->update.empty()) {
        // Cleared before the send, so a following begin_paint does not erase a second time. The
        // update region stays, as asking for it validates nothing.
        window->erase_pending = false;
        gdi::Region update = window->update;
        const gdi::Point origin = m_tree.client_origin(*window);
        update.offset(origin.x, origin.y);
        const HDC dc = window_dc(handle, true, &update);
        send(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        release_dc(handle, dc);
    }
    return bounds;
}

// The within region is in screen coordinates, like the visible region it is cut with. The handle
// must name a live window, which callers check first.
HDC WindowManager::window_dc(HWND handle, bool client_only, const gdi::Region* within) {
    const Window& window = *find(handle);
    gdi::Region clip = m_tree.visible_region(window, client_only);
    if (within) clip.intersect(*within);
    const gdi::Rect place = m_tree.screen_rect(window);
    const gdi::Point origin =
        client_only ? m_tree.client_origin(window) : gdi::Point{place.left, place.top};
    const HDC dc = m_gdi.create_window_dc(origin, std::move(clip));
    // Only a DC listed here can be released again. Handing one out marks the frame dirty, whether
    // or not anything is then drawn with it.
    if (dc) {
        m_dcs.emplace_back(dc, handle);
        m_frame_dirty = true;
    }
    return dc;
}

// The update region is validated before WM_ERASEBKGND, which BeginPaint sends when an
// invalidation asked for erasing; fErase tells the window the background is still to be done.
HDC WindowManager::begin_paint(HWND handle, PAINTSTRUCT& paint) {
    paint = PAINTSTRUCT{};
    Window* window = find(handle);
    if (!window) return nullptr;
    // The frame goes first, through a message whose handler may destroy the window, so the window
    // is looked up again before it is used.
    if (window->frame_pending) {
        paint_frame(handle);
        window = find(handle);
        if (!window) return nullptr;
    }
    gdi::Region update = window->update;
    const gdi::Rect bounds = update.empty() ? gdi::Rect{} : update.bounds();
    const gdi::Point origin = m_tree.client_origin(*window);
    // The bounds were taken before this shift, so rcPaint stays in client coordinates while the
    // clip is on the screen. With the client area at (30, 40), an update of (0, 0, 50, 20) is
    // reported as such and clipped to (30, 40, 80, 60).
    update.offset(origin.x, origin.y);
    const bool erase = window->erase_pending;
    // Emptied before any erasing, so what the handler of WM_ERASEBKGND invalidates is kept for the
    // next paint.
    window->update = gdi::Region();
    window->erase_pending = false;
    const HDC dc = window_dc(handle, true, &update);
    paint.hdc = dc;
    paint.rcPaint = to_rect(bounds);
    if (dc && erase)
        paint.fErase = send(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

bool WindowManager::end_paint(HWND handle, const PAINTSTRUCT& paint) {
    // begin_paint has validated the region already, so giving back the DC is all that is left.
    return release_dc(handle, paint.hdc);
}

// Without a window, the whole screen over every window.
HDC WindowManager::screen_dc() {
    const HDC dc = m_gdi.create_window_dc({0, 0}, gdi::Region(m_gdi.screen_bounds()));
    if (dc) {
        m_dcs.emplace_back(dc, m_tree.desktop());
        m_frame_dirty = true;
    }
    return dc;
}

HDC WindowManager::get_dc(HWND handle) {
    if (!handle) return screen_dc();
    // No update region limits this DC: it reaches all of the client area that can be seen.
    return is_window(handle) ? window_dc(handle, true, nullptr) : nullptr;
}

HDC WindowManager::get_window_dc(HWND handle) {
    if (!handle) return screen_dc();
    return is_window(handle) ? window_dc(handle, false, nullptr) : nullptr;
}

bool WindowManager::release_dc(HWND, HDC dc) {
    const auto it = std::find_if(m_dcs.rbegin(), m_dcs.rend(),
                                 [dc](const std::pair<HDC, HWND>& out) { return out.first == dc; });
    // A DC that is not in the list is refused and not deleted, so releasing one twice deletes it
    // once.
    if (it == m_dcs.rend()) return false;
    m_gdi.delete_dc(dc);
    // The base of a reverse iterator is one past the element it shows, so the step to the next one
    // gives the element itself. For the last of three, it.base() is the end and
    // std::next(it).base() is the third entry.
    m_dcs.erase(std::next(it).base());
    return true;
}

void WindowManager::paint_frame(HWND handle) {
    Window& window = *find(handle);
    // Cleared before the send, so a frame that is invalidated while WM_NCPAINT is handled stays
    // pending.
    window.frame_pending = false;
    if (has_frame(window.style, window.ex_style)) send(handle, WM_NCPAINT, 1, 0);
}

}  // namespace platform::user
