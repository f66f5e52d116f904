#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/region.h"
#include "platform/user/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::user {

// Every window of the panel, rooted at the desktop, with their places on the screen. Handles
// are never reused, so a destroyed window's handle finds nothing. Top-level windows are kept
// in two bands, the topmost ones above the rest.
class WindowTree {
public:
    explicit WindowTree(gdi::Rect screen);
    WindowTree(const WindowTree&) = delete;
    WindowTree& operator=(const WindowTree&) = delete;

    HWND desktop() const { return m_desktop; }
    Window* find(HWND handle);
    const Window* find(HWND handle) const;
    bool contains(HWND handle) const { return find(handle) != nullptr; }

    // Gives the window its handle and links it under its parent: a child below its siblings, a
    // top-level window at the top of its band.
    Window& add(Window window);
    // Unlinks a window that has no children left and forgets it.
    void remove(HWND handle);

    bool is_top_level(const Window& window) const { return window.parent == m_desktop; }
    HWND top_level_of(HWND handle) const;
    // Whether the handle is the ancestor or one of its descendants.
    bool is_within(HWND handle, HWND ancestor) const;
    bool is_topmost(const Window& window) const;

    // Places the window among its siblings: after one of them, or HWND_TOP / HWND_BOTTOM of its
    // band; a top-level window's owned windows stay above it. True when the order changed.
    bool place(Window& window, HWND after);

    // Geometry on the screen, and what can be seen of each window, worked out once until the
    // tree changes: whoever changes a window's rectangle, style or visibility tells the tree
    // with geometry_changed; adding, removing and reordering windows tell it themselves.
    gdi::Rect screen_rect(const Window& window) const { return placement(window).window; }
    gdi::Rect client_screen_rect(const Window& window) const { return placement(window).client; }
    void geometry_changed() { ++m_geometry; }
    gdi::Point client_origin(const Window& window) const;
    gdi::Size client_size(const Window& window) const;
    // The window and all its ancestors are visible.
    bool is_shown(const Window& window) const;
    // The part of the window (or of its client area) that can be seen on the screen, in screen
    // coordinates: inside its ancestors' client areas, without the siblings above it where
    // siblings clip, and without its own children when it clips them.
    gdi::Region visible_region(const Window& window, bool client_only) const;
    // The deepest shown window under a screen point; a disabled child stands for nothing and
    // its parent is found instead.
    HWND window_at(gdi::Point point) const;

    // The desktop and every window below it, each parent before its children and, among
    // siblings, the lower ones first: the order windows paint in.
    void for_each_in_paint_order(const std::function<void(Window&)>& visit);
    // The same order as handles, kept until the tree changes; a caller that sends messages on
    // the way copies it first.
    const std::vector<HWND>& paint_order() const;
    std::vector<HWND> top_level_windows() const { return find(m_desktop)->children; }

private:
    // A window's rectangles on the screen as of one state of the tree's geometry, and its
    // visible parts (the whole window's, then the client area's) as of the state each was
    // worked out in.
    struct Placement {
        std::uint64_t geometry = 0;
        gdi::Rect window;
        gdi::Rect client;
        std::uint64_t visible_geometry[2] = {0, 0};
        gdi::Region visible[2];
    };
    const Placement& placement(const Window& window) const;
    gdi::Region work_out_visible_region(const Window& window, bool client_only) const;
    void append_in_paint_order(const Window& window, std::vector<HWND>& order) const;
    static std::size_t slot_of(HWND handle) {
        return (reinterpret_cast<std::uintptr_t>(handle) - first_handle) / 4;
    }

    void place_in_band(std::vector<HWND>& siblings, Window& window, HWND after);
    void keep_owned_above(std::vector<HWND>& siblings, HWND owner);
    void visit_in_paint_order(Window& window, const std::function<void(Window&)>& visit);

    // Handles are first_handle plus four times the slot, which stays empty once its window is
    // gone: a lookup is an index, not a search.
    static constexpr std::uintptr_t first_handle = 0x10000;
    std::vector<std::unique_ptr<Window>> m_windows;
    // By slot; an entry made for an older geometry than m_geometry is worked out again.
    mutable std::vector<Placement> m_placements;
    std::uint64_t m_geometry = 1;
    mutable std::vector<HWND> m_paint_order;
    mutable std::uint64_t m_paint_order_geometry = 0;
    HWND m_desktop = nullptr;
    gdi::Rect m_screen;
};

}  // namespace platform::user
