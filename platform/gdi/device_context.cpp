#include "platform/gdi/device_context.h"

#include <utility>

namespace platform::gdi {

DeviceContext::DeviceContext(Surface& target, Point origin, Region visible, bool memory)
    : m_target(&target), m_origin(origin), m_visible(std::move(visible)), m_memory(memory) {
    update_clip();
}

void DeviceContext::set_target(Surface& target, Point origin, Region visible) {
    m_target = &target;
    m_origin = origin;
    m_visible = std::move(visible);
    update_clip();
}

void DeviceContext::set_app_clip(std::optional<Region> app_clip) {
    m_app_clip = std::move(app_clip);
    update_clip();
}

void DeviceContext::update_clip() {
    m_clip = m_visible;
    m_clip.intersect(m_target->bounds());
    if (m_app_clip) {
        Region app = *m_app_clip;
        app.offset(m_origin.x, m_origin.y);
        m_clip.intersect(app);
    }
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
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(m_bk_mode, mode);
}
COLORREF DeviceContext::set_bk_color(COLORREF color) {
    return std::exchange(m_bk_color, color & 0xFFFFFF);
}
COLORREF DeviceContext::set_text_color(COLORREF color) {
    return std::exchange(m_text_color, color & 0xFFFFFF);
}
UINT DeviceContext::set_text_align(UINT align) {
    return std::exchange(m_text_align, align);
}
int DeviceContext::set_stretch_mode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(m_stretch_mode, mode);
}

}  // namespace platform::gdi
