#pragma once

#include "platform/gdi/geometry.h"

#include <vector>

namespace platform::gdi {

// A clip region: non-overlapping, non-empty rectangles. A window's visible part is its client
// rectangle minus the windows above it, which is what subtract builds.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    const std::vector<Rect>& rects() const { return m_rects; }
    bool empty() const { return m_rects.empty(); }
    Rect bounds() const;
    bool contains(Point p) const;
    long long area() const;

    void intersect(const Rect& rect);
    void subtract(const Rect& rect);
    // Adds the part of the rectangle not yet in the region.
    void unite(const Rect& rect);
    void offset(int dx, int dy);

private:
    std::vector<Rect> m_rects;
};

}  // namespace platform::gdi
