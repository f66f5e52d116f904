#include "platform/gdi/gdi.h"

#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {
namespace {

int complexity(const Region& region) {
    if (region.empty()) return NULLREGION;
    return region.is_rectangle() ? SIMPLEREGION : COMPLEXREGION;
}

int clamp_to_region(int value) {
    return std::clamp(value, region_min, region_max);
}

}  // namespace

HRGN Gdi::create_rect_rgn(int left, int top, int right, int bottom) {
    const Rect rect{clamp_to_region(left), clamp_to_region(top), clamp_to_region(right),
                    clamp_to_region(bottom)};
    return static_cast<HRGN>(m_objects.insert(Region(rect)));
}

int Gdi::combine_rgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* target = m_objects.find_as<Region>(dest);
    const Region* first = m_objects.find_as<Region>(src1);
    const Region* second = mode == RGN_COPY ? first : m_objects.find_as<Region>(src2);
    if (!target || !first || !second) return ERROR;
    Region result = *first;
    switch (mode) {
        case RGN_AND:
            result.intersect(*second);
            break;
        case RGN_OR:
            result.unite(*second);
            break;
        case RGN_XOR:
            result.symmetric_difference(*second);
            break;
        case RGN_DIFF:
            result.subtract(*second);
            break;
        case RGN_COPY:
            break;
        default:
            return ERROR;
    }
    *target = std::move(result);
    return complexity(*target);
}

int Gdi::get_rgn_box(HRGN region, Rect& box) {
    const Region* found = m_objects.find_as<Region>(region);
    if (!found) return ERROR;
    box = found->bounds();
    return complexity(*found);
}

int Gdi::offset_rgn(HRGN region, int dx, int dy) {
    Region* found = m_objects.find_as<Region>(region);
    if (!found) return ERROR;
    if (!found->empty()) {
        const Rect box = found->bounds();
        const auto inside = [](long long low, long long high) {
            return low >= region_min && high <= region_max;
        };
        if (!inside(1LL * box.left + dx, 1LL * box.right + dx) ||
            !inside(1LL * box.top + dy, 1LL * box.bottom + dy))
            return ERROR;
        found->offset(dx, dy);
    }
    return complexity(*found);
}

BOOL Gdi::pt_in_region(HRGN region, int x, int y) {
    const Region* found = m_objects.find_as<Region>(region);
    return found && found->contains({x, y}) ? TRUE : FALSE;
}

BOOL Gdi::rect_in_region(HRGN region, const Rect& rect) {
    const Region* found = m_objects.find_as<Region>(region);
    return found && found->overlaps(rect) ? TRUE : FALSE;
}

BOOL Gdi::equal_rgn(HRGN a, HRGN b) {
    const Region* first = m_objects.find_as<Region>(a);
    const Region* second = m_objects.find_as<Region>(b);
    if (!first || !second) return ERROR;
    return first->same_shape(*second) ? TRUE : FALSE;
}

BOOL Gdi::fill_rgn(HDC hdc, HRGN region, HBRUSH brush) {
    DeviceContext* context = dc(hdc);
    const Region* found = m_objects.find_as<Region>(region);
    const Brush* fill_brush = m_objects.find_as<Brush>(brush);
    if (!context || !found || !fill_brush) return FALSE;
    if (!fill_brush->color) return TRUE;
    const std::uint32_t device = to_device(context->surface().format(), *fill_brush->color);
    for (const Rect& rect : found->rects())
        fill(context->surface(), context->clip(), context->to_surface(rect), device);
    return TRUE;
}

int Gdi::select_clip_rgn(HDC hdc, HRGN region) {
    DeviceContext* context = dc(hdc);
    if (!context) return ERROR;
    if (!region) {
        context->set_app_clip(std::nullopt);
    } else {
        const Region* found = m_objects.find_as<Region>(region);
        if (!found) return ERROR;
        context->set_app_clip(*found);
    }
    return complexity(context->clip());
}

}  // namespace platform::gdi
