#include "platform/gdi/geometry.h"

#include <algorithm>

namespace platform::gdi {

Rect clamped_rect(long long left, long long top, long long right, long long bottom) {
    const auto clamp = [](long long v) {
        return static_cast<int>(std::clamp(v, -coordinate_limit, coordinate_limit));
    };
    return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b.empty() ? Rect{} : b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Rect inflate(const Rect& r, int dx, int dy) {
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

}  // namespace platform::gdi
