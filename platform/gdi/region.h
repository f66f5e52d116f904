#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/rect_list.h"

#include <span>

namespace platform::gdi {

// A clip region: non-overlapping, non-empty rectangles. A window's visible part is its client
// rectangle minus the windows above it, which is what subtract builds.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    std::span<const Rect> rects() const { return {m_rects.begin(), m_rects.size()}; }
    bool empty() const { return m_rects.empty(); }
    Rect bounds() const;
    bool contains(Point p) const;
    long long area() const;
    // Whether any point of the rectangle is in the region.
    bool overlaps(const Rect& rect) const;
    // One rectangle, however it is cut; the empty region is none.
    bool is_rectangle() const;
    // The same points, however each region is cut into rectangles.
    bool same_shape(const Region& other) const;

    void intersect(const Rect& rect);
    void subtract(const Rect& rect);
    // Adds the part of the rectangle not yet in the region.
    void unite(const Rect& rect);
    void offset(int dx, int dy);

    // The same with a region; the other region may be this one.
    void intersect(const Region& other);
    void subtract(const Region& other);
    void unite(const Region& other);
    // Keeps what lies in exactly one of the two.
    void symmetric_difference(const Region& other);

private:
    RectList m_rects;
};

}  // namespace platform::gdi
