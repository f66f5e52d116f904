#pragma once

#include <algorithm>

namespace platform::gdi {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive, as everywhere in the drawing layer.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect from_size(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

// Callers' coordinates can be anything. Rectangles built from them are clamped to a range in
// which the sum of two coordinates cannot overflow; every surface lies far inside it.
inline constexpr long long coordinate_limit = 1LL << 29;
Rect clamped_rect(long long left, long long top, long long right, long long bottom);

// Inline, as every clip, paint and window rectangle goes through them many times a paint.
// An empty result is always {0, 0, 0, 0}, so results compare equal whatever the operands were.
inline Rect intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.empty() ? Rect{} : r;
}
// The smallest rectangle holding both; an empty operand is ignored.
Rect unite(const Rect& a, const Rect& b);
inline Rect offset(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
Rect inflate(const Rect& r, int dx, int dy);

}  // namespace platform::gdi
