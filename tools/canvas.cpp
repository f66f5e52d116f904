#include "tools/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

using platform::gdi::Gdi;
using platform::gdi::Surface;

COLORREF colorref(std::uint32_t rgb) {
    return platform::gdi::rgb_to_colorref(rgb);
}

// A GDI object made for one drawing call and deleted after it.
class Brush {
public:
    Brush(Gdi& gdi, std::uint32_t rgb)
        : m_gdi(gdi), m_brush(gdi.create_solid_brush(colorref(rgb))) {}
    ~Brush() { m_gdi.delete_object(m_brush); }
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    HBRUSH get() const { return m_brush; }

private:
    Gdi& m_gdi;
    HBRUSH m_brush;
};

// A font selected into a DC until the scope ends.
class SelectedFont {
public:
    SelectedFont(Gdi& gdi, HDC dc, const FontStyle& style) : m_gdi(gdi), m_dc(dc) {
        LOGFONTW logfont{};
        logfont.lfHeight = -style.em;
        logfont.lfWeight = style.weight;
        logfont.lfQuality = ANTIALIASED_QUALITY;
        const auto face = style.face.substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), logfont.lfFaceName);
        m_font = gdi.create_font_indirect(logfont);
        m_previous = gdi.select_object(dc, m_font);
    }
    ~SelectedFont() {
        m_gdi.select_object(m_dc, m_previous);
        m_gdi.delete_object(m_font);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    Gdi& m_gdi;
    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_previous = nullptr;
};

std::uint32_t channel(std::uint32_t rgb, int shift) {
    return rgb >> shift & 0xFF;
}

}  // namespace

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        const double value =
            channel(a, shift) +
            (static_cast<double>(channel(b, shift)) - static_cast<double>(channel(a, shift))) * t;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    return out;
}

double rounded_rect_coverage(const Rect& rect, int radius, int x, int y) {
    constexpr int samples = 4;
    const double r = radius;
    int inside = 0;
    for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
            const double px = x + (i + 0.5) / samples;
            const double py = y + (j + 0.5) / samples;
            if (px < rect.left || px > rect.right || py < rect.top || py > rect.bottom) continue;
            // The nearest point of the rectangle the corners' centres span.
            const double cx = std::clamp(px, rect.left + r, rect.right - r);
            const double cy = std::clamp(py, rect.top + r, rect.bottom - r);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) ++inside;
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

Canvas::Canvas(Gdi& gdi, int width, int height) : m_gdi(gdi), m_width(width), m_height(height) {
    m_dc = gdi.create_compatible_dc(nullptr);
    m_bitmap = gdi.create_compatible_bitmap(m_dc, width, height);
    if (!m_dc || !m_bitmap || width <= 0 || height <= 0)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " bitmap");
    m_previous = gdi.select_object(m_dc, m_bitmap);
}

Canvas::Canvas(Gdi& gdi, const Image& image) : Canvas(gdi, image.width, image.height) {
    draw_image(image, 0, 0);
}

Canvas::~Canvas() {
    m_gdi.select_object(m_dc, m_previous);
    m_gdi.delete_dc(m_dc);
    m_gdi.delete_object(m_bitmap);
}

Surface& Canvas::surface() {
    return *m_gdi.bitmap_surface(m_bitmap);
}

const Surface& Canvas::surface() const {
    return *m_gdi.bitmap_surface(m_bitmap);
}

Image Canvas::image() const {
    const Surface& bits = surface();
    Image out{m_width, m_height, {}};
    out.pixels.reserve(static_cast<std::size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) out.pixels.push_back(bits.rgb(x, y));
    return out;
}

void Canvas::blend(int x, int y, std::uint32_t rgb, double alpha) {
    Surface& bits = surface();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha <= 0) return;
    const std::uint32_t mixed = alpha >= 1 ? rgb : mix(bits.rgb(x, y), rgb, alpha);
    bits.set_pixel(x, y, platform::gdi::to_device(bits.format(), colorref(mixed)));
}

void Canvas::fill(const Rect& rect, std::uint32_t rgb) {
    const Brush brush(m_gdi, rgb);
    m_gdi.fill_rect(m_dc, rect, brush.get());
}

void Canvas::frame(const Rect& rect, std::uint32_t rgb) {
    fill({rect.left, rect.top, rect.right, rect.top + 1}, rgb);
    fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, rgb);
    fill({rect.left, rect.top, rect.left + 1, rect.bottom}, rgb);
    fill({rect.right - 1, rect.top, rect.right, rect.bottom}, rgb);
}

void Canvas::vertical_gradient(const Rect& rect, std::uint32_t top, std::uint32_t bottom) {
    const int rows = rect.height();
    for (int y = rect.top; y < rect.bottom; ++y) {
        const double t = rows > 1 ? static_cast<double>(y - rect.top) / (rows - 1) : 0.0;
        fill({rect.left, y, rect.right, y + 1}, mix(top, bottom, t));
    }
}

void Canvas::rounded_rect(const Rect& rect, int radius,
                          const std::function<std::uint32_t(int y)>& row_colour, bool antialias) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::uint32_t rgb = row_colour(y);
        for (int x = rect.left; x < rect.right; ++x) {
            const double coverage = rounded_rect_coverage(rect, radius, x, y);
            blend(x, y, rgb, antialias ? coverage : (coverage >= 0.5 ? 1.0 : 0.0));
        }
    }
}

void Canvas::draw_image(const Image& image, int x, int y) {
    const HBITMAP bitmap = m_gdi.create_bitmap_from_image(image.width, image.height, image.pixels);
    const HDC source = m_gdi.create_compatible_dc(m_dc);
    const HGDIOBJ previous = m_gdi.select_object(source, bitmap);
    m_gdi.bit_blt(m_dc, x, y, image.width, image.height, source, 0, 0, SRCCOPY);
    m_gdi.select_object(source, previous);
    m_gdi.delete_dc(source);
    m_gdi.delete_object(bitmap);
}

void Canvas::text(const Rect& rect, std::u16string_view text, const FontStyle& font,
                  std::uint32_t rgb, UINT format) {
    const SelectedFont selected(m_gdi, m_dc, font);
    m_gdi.set_bk_mode(m_dc, TRANSPARENT);
    m_gdi.set_text_color(m_dc, colorref(rgb));
    Rect where = rect;
    m_gdi.draw_text(m_dc, text, where, format | DT_NOPREFIX);
}

TextInk Canvas::ink(std::u16string_view text, const FontStyle& font) {
    // White on black: each pixel's level is the glyphs' coverage.
    const int margin = font.em;
    SIZE extent{};
    {
        const SelectedFont selected(m_gdi, m_dc, font);
        m_gdi.get_text_extent_ex_point(m_dc, text, 0, nullptr, nullptr, &extent);
    }
    Canvas scratch(m_gdi, static_cast<int>(extent.cx) + 2 * margin,
                   static_cast<int>(extent.cy) + 2 * margin);
    scratch.fill(scratch.bounds(), 0x000000);
    scratch.text({margin, margin, margin + static_cast<int>(extent.cx),
                  margin + static_cast<int>(extent.cy)},
                 text, font, 0xFFFFFF, DT_SINGLELINE | DT_NOCLIP);
    TextInk ink{scratch.image(), {}};
    Rect& b = ink.bounds;
    b = {ink.coverage.width, ink.coverage.height, 0, 0};
    for (int y = 0; y < ink.coverage.height; ++y) {
        for (int x = 0; x < ink.coverage.width; ++x) {
            if ((ink.coverage.at(x, y) & 0xFF) == 0) continue;
            b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                 std::max(b.bottom, y + 1)};
        }
    }
    if (b.empty()) throw std::runtime_error("no font drew any ink; are the fonts installed?");
    return ink;
}

FontStyle Canvas::fit(std::u16string_view text, FontStyle font, int max_width, int max_height) {
    for (; font.em > 4; --font.em) {
        const Rect b = ink(text, font).bounds;
        if (b.width() <= max_width && b.height() <= max_height) break;
    }
    return font;
}

void Canvas::inked_text(const Rect& rect, std::u16string_view text, const FontStyle& font,
                        std::uint32_t rgb, Align align, std::optional<std::uint32_t> shadow) {
    const TextInk drawn = ink(text, font);
    const Rect& b = drawn.bounds;
    const int left = align == Align::left    ? rect.left
                     : align == Align::right ? rect.right - b.width()
                                             : rect.left + (rect.width() - b.width()) / 2;
    const int dx = left - b.left;
    const int dy = rect.top + (rect.height() - b.height()) / 2 - b.top;
    const auto paint = [&](int offset, std::uint32_t colour, double strength) {
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                blend(x + dx + offset, y + dy + offset, colour,
                      strength * static_cast<double>(drawn.coverage.at(x, y) & 0xFF) / 255.0);
    };
    if (shadow) paint(1, *shadow, 0.5);
    paint(0, rgb, 1.0);
}

}  // namespace tools
