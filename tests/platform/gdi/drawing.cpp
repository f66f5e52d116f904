#include "drawing.h"

#include <algorithm>

namespace gdi_testing {

using platform::gdi::Rect;
using platform::gdi::Surface;

Canvas::Canvas(platform::gdi::Gdi& gdi, int width, int height, COLORREF color)
    : gdi(gdi),
      dc(gdi.create_compatible_dc(nullptr)),
      bitmap(gdi.create_compatible_bitmap(dc, width, height)),
      previous(gdi.select_object(dc, bitmap)) {
    surface().fill(surface().bounds(), platform::gdi::to_device(surface().format(), color));
}

Canvas::~Canvas() {
    gdi.select_object(dc, previous);
    gdi.delete_object(bitmap);
    gdi.delete_dc(dc);
}

Surface& Canvas::surface() const {
    return *gdi.bitmap_surface(bitmap);
}

COLORREF Canvas::at(int x, int y) const {
    return platform::gdi::device_to_colorref(surface().format(), surface().pixel(x, y));
}

Ink ink(const Surface& surface, COLORREF background) {
    const std::uint32_t rgb = platform::gdi::colorref_to_rgb(background);
    Ink result;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.rgb(x, y) == rgb) continue;
            ++result.count;
            result.bounds = platform::gdi::unite(result.bounds, Rect{x, y, x + 1, y + 1});
        }
    }
    return result;
}

LOGFONTW logfont(std::u16string_view face, int height, int weight, BYTE quality) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfQuality = quality;
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

SelectedFont::SelectedFont(platform::gdi::Gdi& gdi, HDC dc, const LOGFONTW& logfont)
    : gdi(gdi),
      dc(dc),
      font(gdi.create_font_indirect(logfont)),
      previous(gdi.select_object(dc, font)) {}

SelectedFont::~SelectedFont() {
    gdi.select_object(dc, previous);
    gdi.delete_object(font);
}

SIZE extent(platform::gdi::Gdi& gdi, HDC dc, std::u16string_view text) {
    SIZE size{};
    gdi.get_text_extent_ex_point(dc, text, -1, nullptr, nullptr, &size);
    return size;
}

}  // namespace gdi_testing
