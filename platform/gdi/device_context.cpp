#include "platform/gdi/device_context.h"

#include <utility>

namespace platform::gdi {

DeviceContext::DeviceContext(Surface& target, Point origin, Region clip, bool memory)
    : m_target(&target), m_origin(origin), m_memory(memory) {
    set_clip(std::move(clip));
}

void DeviceContext::set_target(Surface& target, Point origin, Region clip) {
    m_target = &target;
    m_origin = origin;
    set_clip(std::move(clip));
}

void DeviceContext::set_clip(Region clip) {
    clip.intersect(m_target->bounds());
    m_clip = std::move(clip);
}

Rect DeviceContext::to_surface(long long left, long long top, long long right,
                               long long bottom) const {
    return clamped_rect(left + m_origin.x, top + m_origin.y, right + m_origin.x,
                        bottom + m_origin.y);
}

Rect DeviceContext::to_surface(const Rect& logical) const {
    return to_surface(logical.left, logical.top, logical.right, logical.bottom);
}

Point DeviceContext::to_surface(long long x, long long y) const {
    const Rect r = clamped_rect(x + m_origin.x, y + m_origin.y, 0, 0);
    return {r.left, r.top};
}

HGDIOBJ DeviceContext::set_bitmap(HGDIOBJ bitmap) {
    return std::exchange(m_bitmap, bitmap);
}
HGDIOBJ DeviceContext::set_brush(HGDIOBJ brush) {
    return std::exchange(m_brush, brush);
}
HGDIOBJ DeviceContext::set_pen(HGDIOBJ pen) {
    return std::exchange(m_pen, pen);
}
HGDIOBJ DeviceContext::set_font(HGDIOBJ font) {
    return std::exchange(m_font, font);
}

int DeviceContext::set_bk_mode(int mode) {
    return std::exchange(m_bk_mode, mode);
}
COLORREF DeviceContext::set_bk_color(COLORREF color) {
    return std::exchange(m_bk_color, color);
}
COLORREF DeviceContext::set_text_color(COLORREF color) {
    return std::exchange(m_text_color, color);
}
UINT DeviceContext::set_text_align(UINT align) {
    return std::exchange(m_text_align, align);
}
int DeviceContext::set_stretch_mode(int mode) {
    return std::exchange(m_stretch_mode, mode);
}

}  // namespace platform::gdi
