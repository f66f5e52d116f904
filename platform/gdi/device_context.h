#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <wingdi.h>

#include <optional>

namespace platform::gdi {

// Where drawing goes and how. Coordinates given to a DC are relative to its origin. A window's
// DC draws on the screen with the window's client origin and visible part; a memory DC draws on
// the bitmap selected into it. The DC does not own its target. Drawing is clipped to the
// visible part, further limited by the application's clip region when one is selected.
class DeviceContext {
public:
    DeviceContext(Surface& target, Point origin, Region visible, bool memory);

    Surface& surface() const { return *m_target; }
    Point origin() const { return m_origin; }
    // Where drawing may go, in the target surface's coordinates; never past the surface.
    const Region& clip() const { return m_clip; }
    bool is_memory() const { return m_memory; }

    // The visible part is in the target surface's coordinates.
    void set_target(Surface& target, Point origin, Region visible);
    // In the DC's own coordinates, so that it moves with the origin; none removes it.
    void set_app_clip(std::optional<Region> app_clip);

    // Logical coordinates to surface coordinates; the result is clamped to a safe range.
    Rect to_surface(long long left, long long top, long long right, long long bottom) const;
    Rect to_surface(const Rect& logical) const;
    Point to_surface(long long x, long long y) const;

    HGDIOBJ bitmap() const { return m_bitmap; }
    HGDIOBJ brush() const { return m_brush; }
    HGDIOBJ pen() const { return m_pen; }
    HGDIOBJ font() const { return m_font; }
    HGDIOBJ set_bitmap(HGDIOBJ bitmap);
    HGDIOBJ set_brush(HGDIOBJ brush);
    HGDIOBJ set_pen(HGDIOBJ pen);
    HGDIOBJ set_font(HGDIOBJ font);

    int bk_mode() const { return m_bk_mode; }
    COLORREF bk_color() const { return m_bk_color; }
    COLORREF text_color() const { return m_text_color; }
    UINT text_align() const { return m_text_align; }
    int stretch_mode() const { return m_stretch_mode; }
    // Each setter returns the previous value. A mode the panel does not know is refused with 0,
    // leaving the DC as it was; colours keep their red, green and blue bytes only.
    int set_bk_mode(int mode);
    COLORREF set_bk_color(COLORREF color);
    COLORREF set_text_color(COLORREF color);
    UINT set_text_align(UINT align);
    int set_stretch_mode(int mode);

private:
    void update_clip();

    Surface* m_target;
    Point m_origin;
    Region m_visible;
    std::optional<Region> m_app_clip;
    Region m_clip;
    bool m_memory;
    HGDIOBJ m_bitmap = nullptr;
    HGDIOBJ m_brush = nullptr;
    HGDIOBJ m_pen = nullptr;
    HGDIOBJ m_font = nullptr;
    int m_bk_mode = OPAQUE;
    COLORREF m_bk_color = RGB(255, 255, 255);
    COLORREF m_text_color = RGB(0, 0, 0);
    UINT m_text_align = TA_TOP | TA_LEFT;
    int m_stretch_mode = BLACKONWHITE;
};

}  // namespace platform::gdi
