#include "platform/gdi/gdi.h"

#include "platform/gdi/blit.h"

namespace platform::gdi {
namespace {

// Blits between monochrome and colour bitmaps convert through the DCs' colours: the
// destination's text and background colours for monochrome to colour, the source's background
// colour for colour to monochrome.
std::optional<Surface> converted_source(const DeviceContext& source, const DeviceContext& target) {
    const PixelFormat from = source.surface().format();
    const PixelFormat to = target.surface().format();
    if (from == to) return std::nullopt;
    if (from == PixelFormat::mono)
        return colorize(source.surface(), to, target.text_color(), target.bk_color());
    if (to == PixelFormat::mono) return to_monochrome(source.surface(), source.bk_color());
    return std::nullopt;
}

}  // namespace

COLORREF Gdi::get_pixel(HDC hdc, int x, int y) {
    const DeviceContext* context = dc(hdc);
    if (!context) return CLR_INVALID;
    const Point at = context->to_surface(x, y);
    if (!context->clip().contains(at)) return CLR_INVALID;
    const Surface& surface = context->surface();
    return device_to_colorref(surface.format(), surface.pixel(at.x, at.y));
}

std::optional<COLORREF> Gdi::brush_color(const DeviceContext& dc) {
    const Brush* brush = m_objects.find_as<Brush>(dc.brush());
    return brush ? brush->color : m_objects.find_as<Brush>(m_stock[WHITE_BRUSH])->color;
}

bool Gdi::fill_with_rop(DeviceContext& dc, const Rect& surface_rect, DWORD rop) {
    std::optional<COLORREF> color;
    if (rop == BLACKNESS)
        color = RGB(0, 0, 0);
    else if (rop == WHITENESS)
        color = RGB(255, 255, 255);
    else if (rop == PATCOPY)
        color = brush_color(dc);
    else
        return false;
    if (color)
        fill(dc.surface(), dc.clip(), surface_rect, to_device(dc.surface().format(), *color));
    return true;
}

BOOL Gdi::bit_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                  DWORD rop) {
    DeviceContext* target = dc(dest);
    if (!target) return FALSE;
    if (rop != SRCCOPY) {
        if (width <= 0 || height <= 0)
            return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY;
        const Rect rect = target->to_surface(x, y, 1LL * x + width, 1LL * y + height);
        return fill_with_rop(*target, rect, rop) ? TRUE : FALSE;
    }
    const DeviceContext* source = dc(src);
    if (!source) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    const Rect rect = target->to_surface(x, y, 1LL * x + width, 1LL * y + height);
    const std::optional<Surface> converted = converted_source(*source, *target);
    copy(target->surface(), target->clip(), rect, converted ? *converted : source->surface(),
         1LL * src_x + source->origin().x, 1LL * src_y + source->origin().y);
    return TRUE;
}

BOOL Gdi::stretch_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                      int src_width, int src_height, DWORD rop) {
    DeviceContext* target = dc(dest);
    if (!target) return FALSE;
    const Point origin = target->origin();
    const Span dest_x{1LL * x + origin.x, width};
    const Span dest_y{1LL * y + origin.y, height};
    if (rop != SRCCOPY)
        return fill_with_rop(*target, span_rect(dest_x, dest_y), rop) ? TRUE : FALSE;
    const DeviceContext* source = dc(src);
    if (!source) return FALSE;
    if (width == src_width && height == src_height && width > 0 && height > 0)
        return bit_blt(dest, x, y, width, height, src, src_x, src_y, rop);
    const Point from = source->origin();
    const std::optional<Surface> converted = converted_source(*source, *target);
    return stretch(target->surface(), target->clip(), dest_x, dest_y,
                   converted ? *converted : source->surface(), {1LL * src_x + from.x, src_width},
                   {1LL * src_y + from.y, src_height})
               ? TRUE
               : FALSE;
}

BOOL Gdi::pat_blt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (rop == SRCCOPY) return FALSE;
    return bit_blt(hdc, x, y, width, height, nullptr, 0, 0, rop);
}

int Gdi::fill_rect(HDC hdc, const Rect& rect, HBRUSH brush) {
    DeviceContext* context = dc(hdc);
    const Brush* found = m_objects.find_as<Brush>(brush);
    if (!context || !found) return 0;
    if (found->color)
        fill(context->surface(), context->clip(), context->to_surface(rect),
             to_device(context->surface().format(), *found->color));
    return 1;
}

}  // namespace platform::gdi
