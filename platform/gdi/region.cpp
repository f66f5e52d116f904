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

void Region::intersect(const Rect& rect) {
    std::vector<Rect> kept;
    for (const Rect& r : m_rects) {
        const Rect part = gdi::intersect(r, rect);
        if (!part.empty()) kept.push_back(part);
    }
    m_rects = std::move(kept);
}

void Region::subtract(const Rect& rect) {
    std::vector<Rect> kept;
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

}  // namespace platform::gdi
