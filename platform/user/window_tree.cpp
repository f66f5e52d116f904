/*
 * Keeps the windows in numbered slots and answers where each one is, what can be seen of it and
 * which one lies under a point. Handles are worked out from slots, and each parent lists its
 * children from front to back, which clipping, hit testing and painting all read. Screen places,
 * visible regions and the paint order are cached with the geometry count they were made for.
 * Whoever changes a rect, a style or the order must therefore call geometry_changed before asking
 * again, as add, remove and place do themselves.
 */
#include "platform/user/window_tree.h"

#include "platform/user/frame.h"

#include <algorithm>
#include <utility>

namespace platform::user {

WindowTree::WindowTree(gdi::Rect screen) : m_screen(screen) {
    Window desktop;
    // WS_CLIPCHILDREN cuts the visible windows out of the desktop's own visible region.
    desktop.style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop.rect = screen;
    m_desktop = add(std::move(desktop)).handle;
}

const Window* WindowTree::find(HWND handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // The lower bound is checked before the subtraction, which is unsigned and would wrap. A
    // handle 8 above the first is slot 2; one 6 above it is refused. The slot of a removed window
    // gives null.
    if (value < first_handle || value % 4 != 0) return nullptr;
    const std::uintptr_t slot = (value - first_handle) / 4;
    return slot < m_windows.size() ? m_windows[slot].get() : nullptr;
}

Window* WindowTree::find(HWND handle) {
    return const_cast<Window*>(std::as_const(*this).find(handle));
}

Window& WindowTree::add(Window window) {
    // The next slot is at the end of the list, and remove empties slots without closing them up,
    // so an old handle does not come to name a newer window.
    window.handle = reinterpret_cast<HWND>(first_handle + 4 * m_windows.size());
    Window& added = *m_windows.emplace_back(std::make_unique<Window>(std::move(window)));
    geometry_changed();
    if (Window* parent = find(added.parent)) {
        // A child starts behind its siblings, while a top-level window goes to the front of its
        // band.
        parent->children.push_back(added.handle);
        if (is_top_level(added)) place(added, HWND_TOP);
    }
    return added;
}

void WindowTree::remove(HWND handle) {
    const Window* window = find(handle);
    if (!window) return;
    // The window leaves its parent's list, so handles there can be looked up without a check. Its
    // own children are not removed with it.
    if (Window* parent = find(window->parent)) std::erase(parent->children, handle);
    m_windows[slot_of(handle)].reset();
    geometry_changed();
}

HWND WindowTree::top_level_of(HWND handle) const {
    const Window* window = find(handle);
    while (window && window->parent && window->parent != m_desktop) window = find(window->parent);
    return window ? window->handle : nullptr;
}

bool WindowTree::is_within(HWND handle, HWND ancestor) const {
    // A window counts as within itself. The walk follows parents, not owners, so an owned window
    // is not within its owner.
    for (const Window* window = find(handle); window; window = find(window->parent))
        if (window->handle == ancestor) return true;
    return false;
}

bool WindowTree::is_topmost(const Window& window) const {
    return is_top_level(window) && (window.ex_style & WS_EX_TOPMOST);
}

bool WindowTree::place(Window& window, HWND after) {
    Window* parent = find(window.parent);
    if (!parent) return false;
    std::vector<HWND>& siblings = parent->children;
    // Kept to compare at the end, after owned windows have moved too, so that placing a window
    // where it already is leaves the caches valid.
    const std::vector<HWND> before = siblings;
    std::erase(siblings, window.handle);
    if (is_top_level(window)) {
        place_in_band(siblings, window, after);
        keep_owned_above(siblings, window.handle);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), window.handle);
    } else {
        // The window goes right behind the given sibling; a handle not in the list, as with
        // HWND_BOTTOM, puts it last.
        const auto it = std::find(siblings.begin(), siblings.end(), after);
        siblings.insert(it == siblings.end() ? siblings.end() : it + 1, window.handle);
    }
    if (siblings == before) return false;
    geometry_changed();
    return true;
}

// The topmost band is the front of the desktop's children; an `after` outside the window's
// band puts it at that end of its band.
void WindowTree::place_in_band(std::vector<HWND>& siblings, Window& window, HWND after) {
    // The window itself has already been taken out of the list. With two topmost windows and three
    // others, a topmost one may go to positions 0 to 2 and an ordinary one to 2 to 5; asked to
    // follow the first topmost window, the ordinary one is moved from 1 to 2.
    const bool topmost = is_topmost(window);
    const auto band_end = std::find_if(siblings.begin(), siblings.end(), [this](HWND sibling) {
        return !is_topmost(*find(sibling));
    });
    const auto band_begin = topmost ? siblings.begin() : band_end;
    const auto band_last = topmost ? band_end : siblings.end();
    auto at = band_begin;
    if (after == HWND_BOTTOM) {
        at = band_last;
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        const auto it = std::find(siblings.begin(), siblings.end(), after);
        if (it != siblings.end()) at = std::clamp(it + 1, band_begin, band_last);
    }
    siblings.insert(at, window.handle);
}

void WindowTree::keep_owned_above(std::vector<HWND>& siblings, HWND owner) {
    // Collected first, as the loop below reorders the list. Each goes directly in front of the
    // owner, which keeps their order among themselves, and then brings its own owned windows
    // along. Those in the other band stay where they are.
    std::vector<HWND> owned;
    for (HWND sibling : siblings) {
        const Window& candidate = *find(sibling);
        if (candidate.owner == owner && is_topmost(candidate) == is_topmost(*find(owner)))
            owned.push_back(sibling);
    }
    for (HWND window : owned) {
        std::erase(siblings, window);
        siblings.insert(std::find(siblings.begin(), siblings.end(), owner), window);
        keep_owned_above(siblings, window);
    }
}

// The parent's placement is worked out first: it may grow the list the window's entry is in.
const WindowTree::Placement& WindowTree::placement(const Window& window) const {
    const std::size_t slot = slot_of(window.handle);
    if (slot < m_placements.size() && m_placements[slot].geometry == m_geometry)
        return m_placements[slot];
    gdi::Rect on_screen = window.rect;
    if (const Window* parent = find(window.parent)) {
        // Copied, not referred to, because the list may be resized below. With the parent's client
        // area at (30, 40), a rect of (10, 10, 60, 40) is at (40, 50, 90, 80) on the screen.
        const gdi::Rect parent_client = placement(*parent).client;
        on_screen = gdi::offset(window.rect, parent_client.left, parent_client.top);
    }
    if (slot >= m_placements.size()) m_placements.resize(m_windows.size());
    Placement& entry = m_placements[slot];
    // Starting afresh also drops the visible regions kept for the old geometry.
    entry = Placement{};
    entry.geometry = m_geometry;
    entry.window = on_screen;
    entry.client = client_area(on_screen, window.style, window.ex_style);
    return entry;
}

gdi::Point WindowTree::client_origin(const Window& window) const {
    const gdi::Rect client = client_screen_rect(window);
    return {client.left, client.top};
}

gdi::Size WindowTree::client_size(const Window& window) const {
    const gdi::Rect client = client_screen_rect(window);
    return {client.width(), client.height()};
}

bool WindowTree::is_shown(const Window& window) const {
    for (const Window* w = &window; w; w = find(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

// Worked out into a copy first: working it out may grow the list of placements.
gdi::Region WindowTree::visible_region(const Window& window, bool client_only) const {
    const std::size_t slot = slot_of(window.handle);
    const int kind = client_only ? 1 : 0;
    if (slot < m_placements.size() && m_placements[slot].geometry == m_geometry &&
        m_placements[slot].visible_geometry[kind] == m_geometry)
        return m_placements[slot].visible[kind];
    gdi::Region region = work_out_visible_region(window, client_only);
    // A hidden window returns early without a placement, so the entry is made here. It must come
    // before the region is stored, since renewing an entry clears its regions.
    placement(window);
    Placement& entry = m_placements[slot];
    entry.visible[kind] = region;
    entry.visible_geometry[kind] = m_geometry;
    return region;
}

gdi::Region WindowTree::work_out_visible_region(const Window& window, bool client_only) const {
    if (!is_shown(window)) return {};
    gdi::Region region(client_only ? client_screen_rect(window) : screen_rect(window));
    region.intersect(m_screen);
    // Climbs to the desktop: each ancestor's client area limits the region, and siblings in front
    // are cut out at each level where the window or ancestor is top-level or has WS_CLIPSIBLINGS.
    for (const Window* child = &window; child->parent && !region.empty();) {
        const Window& parent = *find(child->parent);
        if (parent.handle != m_desktop) region.intersect(client_screen_rect(parent));
        if (is_top_level(*child) || (child->style & WS_CLIPSIBLINGS)) {
            for (HWND sibling : parent.children) {
                // Siblings from here on lie behind and hide nothing.
                if (sibling == child->handle) break;
                const Window& above = *find(sibling);
                if (above.style & WS_VISIBLE) region.subtract(screen_rect(above));
            }
        }
        child = &parent;
    }
    if (window.style & WS_CLIPCHILDREN) {
        for (HWND handle : window.children) {
            const Window& child = *find(handle);
            if (child.style & WS_VISIBLE) region.subtract(screen_rect(child));
        }
    }
    return region;
}

HWND WindowTree::window_at(gdi::Point point) const {
    const Window* found = find(m_desktop);
    for (bool deeper = true; deeper;) {
        deeper = false;
        // A point on the frame stops the search at that window, as children lie in the client
        // area.
        if (!client_screen_rect(*found).contains(point)) break;
        for (HWND handle : found->children) {
            const Window& child = *find(handle);
            if (!(child.style & WS_VISIBLE) || !screen_rect(child).contains(point)) continue;
            // A disabled child passes the point to its parent, not to a sibling behind it. A
            // disabled top-level window is still found.
            if (!is_top_level(child) && (child.style & WS_DISABLED)) break;
            found = &child;
            deeper = true;
            break;
        }
    }
    return found->handle;
}

const std::vector<HWND>& WindowTree::paint_order() const {
    if (m_paint_order_geometry != m_geometry) {
        m_paint_order.clear();
        append_in_paint_order(*find(m_desktop), m_paint_order);
        m_paint_order_geometry = m_geometry;
    }
    return m_paint_order;
}

void WindowTree::append_in_paint_order(const Window& window, std::vector<HWND>& order) const {
    order.push_back(window.handle);
    // The front child comes last, so it is painted over those behind it.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it)
        if (const Window* child = find(*it)) append_in_paint_order(*child, order);
}

void WindowTree::for_each_in_paint_order(const std::function<void(Window&)>& visit) {
    visit_in_paint_order(*find(m_desktop), visit);
}

void WindowTree::visit_in_paint_order(Window& window, const std::function<void(Window&)>& visit) {
    // The visitor may destroy windows, so the handle is kept, the children are copied and each is
    // looked up before it is visited.
    const HWND handle = window.handle;
    visit(window);
    Window* still = find(handle);
    if (!still) return;
    const std::vector<HWND> children = still->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Window* child = find(*it)) visit_in_paint_order(*child, visit);
}

}  // namespace platform::user
