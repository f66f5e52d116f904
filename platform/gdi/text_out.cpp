#include "platform/gdi/text_out.h"

#include "platform/gdi/blit.h"

namespace platform::gdi {

bool text_out(DeviceContext& dc, fonts::Font* font, TextDecorations decorations, int x, int y,
              UINT options, const std::optional<Rect>& rect, std::u16string_view text,
              const int* dx, LineMemo* memo) {
    if ((options & ETO_OPAQUE) && rect)
        fill(dc.surface(), dc.clip(), dc.to_surface(*rect),
             to_device(dc.surface().format(), dc.bk_color()));
    if (text.empty()) return true;
    if (!font) return false;

    Region clip = dc.clip();
    if ((options & ETO_CLIPPED) && rect) clip.intersect(dc.to_surface(*rect));

    long long width = 0;
    if (dx)
        for (std::size_t i = 0; i < text.size(); ++i) width += dx[i];
    else
        width = text_width(*font, text);
    const UINT align = dc.text_align();
    long long left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    long long top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= font->metrics().ascent;
    else if (align & TA_BOTTOM)
        top -= font->metrics().height;

    TextLine line{text, dx, dc.text_color(), std::nullopt, decorations};
    if (dc.bk_mode() == OPAQUE) line.background = dc.bk_color();
    draw_text_line(dc.surface(), clip, dc.to_surface(left, top), *font, line, memo);
    return true;
}

TextExtent text_extent(fonts::Font& font, std::u16string_view text, int max_extent,
                       int* partial_extents) {
    TextExtent extent;
    extent.size.cy = font.metrics().height;
    const std::vector<int> advances = unit_advances(font, text);
    long long total = 0;
    for (std::size_t i = 0; i < advances.size(); ++i) {
        total += advances[i];
        if (partial_extents) partial_extents[i] = static_cast<int>(total);
        if (max_extent < 0 || total <= max_extent) extent.fit = static_cast<int>(i + 1);
    }
    extent.size.cx = static_cast<int>(total);
    return extent;
}

}  // namespace platform::gdi
