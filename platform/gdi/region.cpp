#include "platform/gdi/region.h"

#include <algorithm>

namespace platform::gdi {

Region::Region(const Rect& rect) {
    if (!rect.empty()) m_rects.push_back(rect);
}

Rect Region::bounds() const {
    Rect result;
    for (const Rect& r : m_rects) result = gdi::unite(result, r);
    return result;
}

bool Region::contains(Point p) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [p](const Rect& r) { return r.contains(p); });
}

long long Region::area() const {
    long long total = 0;
    for (const Rect& r : m_rects) total += static_cast<long long>(r.width()) * r.height();
    return total;
}

bool Region::overlaps(const Rect& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&rect](const Rect& r) { return !gdi::intersect(r, rect).empty(); });
}

bool Region::is_rectangle() const {
    const Rect box = bounds();
    return !empty() && area() == static_cast<long long>(box.width()) * box.height();
}

bool Region::same_shape(const Region& other) const {
    Region common = *this;
    common.intersect(other);
    return area() == other.area() && common.area() == area();
}

// In place: clipping, which every DC and paint does, allocates nothing.
void Region::intersect(const Rect& rect) {
    const Rect within = rect;  // rect may be one of this region's own
    auto kept = m_rects.begin();
    for (const Rect& r : m_rects) {
        const Rect part = gdi::intersect(r, within);
        if (!part.empty()) *kept++ = part;
    }
    m_rects.shrink_to(static_cast<std::size_t>(kept - m_rects.begin()));
}

void Region::subtract(const Rect& rect) {
    if (!overlaps(rect)) return;
    RectList kept;
    for (const Rect& r : m_rects) {
        const Rect cut = gdi::intersect(r, rect);
        if (cut.empty()) {
            kept.push_back(r);
            continue;
        }
        // What is left of r around the cut: full-width bands above and below, then the pieces
        // left and right of the cut within its rows.
        const Rect pieces[] = {{r.left, r.top, r.right, cut.top},
                               {r.left, cut.bottom, r.right, r.bottom},
                               {r.left, cut.top, cut.left, cut.bottom},
                               {cut.right, cut.top, r.right, cut.bottom}};
        for (const Rect& piece : pieces)
            if (!piece.empty()) kept.push_back(piece);
    }
    m_rects = std::move(kept);
}

void Region::unite(const Rect& rect) {
    if (rect.empty()) return;
    subtract(rect);
    m_rects.push_back(rect);
}

void Region::offset(int dx, int dy) {
    for (Rect& r : m_rects) r = gdi::offset(r, dx, dy);
}

void Region::intersect(const Region& other) {
    if (other.m_rects.size() == 1) {
        intersect(other.m_rects.front());
        return;
    }
    // Both regions' rectangles are disjoint, so the pieces are too.
    RectList kept;
    for (const Rect& rect : other.m_rects)
        for (const Rect& r : m_rects)
            if (const Rect part = gdi::intersect(r, rect); !part.empty()) kept.push_back(part);
    m_rects = std::move(kept);
}

void Region::subtract(const Region& other) {
    const RectList cuts = other.m_rects;
    for (const Rect& cut : cuts) subtract(cut);
}

void Region::unite(const Region& other) {
    const RectList added = other.m_rects;
    for (const Rect& rect : added) unite(rect);
}

void Region::symmetric_difference(const Region& other) {
    Region only_other = other;
    only_other.subtract(*this);
    subtract(other);
    m_rects.append(only_other.m_rects.begin(), only_other.m_rects.end());
}

}  // namespace platform::gdi
