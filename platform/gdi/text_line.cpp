#include "platform/gdi/text_line.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/line_memo.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

namespace {

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// Calls visit(index, code point, units) for each character of the text.
template <class Visit>
void for_each_character(std::u16string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            visit(i, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2);
            i += 2;
        } else {
            visit(i, char32_t(c), 1);
            ++i;
        }
    }
}

std::uint8_t mix(std::uint32_t over, std::uint32_t under, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

// The glyph's coverage over part (on the surface), row by row on pixels of one format.
template <PixelFormat Format, class Stored>
void blend_part(Surface& surface, const Rect& part, int x, int y, const fonts::Glyph& glyph,
                std::uint32_t rgb) {
    const auto solid = static_cast<Stored>(rgb_to_device(Format, rgb));
    for (int py = part.top; py < part.bottom; ++py) {
        const std::uint8_t* coverage =
            &glyph.coverage[static_cast<std::size_t>(py - y) * glyph.width + (part.left - x)];
        std::uint8_t* out = surface.row(py) + static_cast<std::size_t>(part.left) * sizeof(Stored);
        for (int i = 0; i < part.width(); ++i, out += sizeof(Stored)) {
            const std::uint32_t alpha = coverage[i];
            if (alpha == 0) continue;
            Stored value = solid;
            if (alpha != 255) {
                std::memcpy(&value, out, sizeof value);
                const std::uint32_t under = device_to_rgb(Format, value);
                const std::uint32_t blended =
                    (std::uint32_t(mix(rgb >> 16 & 0xFF, under >> 16 & 0xFF, alpha)) << 16) |
                    (std::uint32_t(mix(rgb >> 8 & 0xFF, under >> 8 & 0xFF, alpha)) << 8) |
                    mix(rgb & 0xFF, under & 0xFF, alpha);
                value = static_cast<Stored>(rgb_to_device(Format, blended));
            }
            std::memcpy(out, &value, sizeof value);
        }
    }
}

// Only the part of the glyph inside `rows` (a band of the surface) is drawn.
void blend_glyph(Surface& surface, const Region& clip, const Rect& rows, int x, int y,
                 const fonts::Glyph& glyph, COLORREF color) {
    const Rect box = intersect(Rect::from_size(x, y, glyph.width, glyph.rows), rows);
    if (box.empty()) return;
    const std::uint32_t rgb = colorref_to_rgb(color);
    for (const Rect& c : clip.rects()) {
        const Rect part = intersect(box, c);
        if (part.empty()) continue;
        switch (surface.format()) {
            case PixelFormat::rgb565:
                blend_part<PixelFormat::rgb565, std::uint16_t>(surface, part, x, y, glyph, rgb);
                break;
            case PixelFormat::xrgb8888:
                blend_part<PixelFormat::xrgb8888, std::uint32_t>(surface, part, x, y, glyph, rgb);
                break;
            case PixelFormat::mono:
                blend_part<PixelFormat::mono, std::uint8_t>(surface, part, x, y, glyph, rgb);
                break;
        }
    }
}

int thickness(const fonts::FontMetrics& metrics) {
    return std::max(1, metrics.height / 16);
}

}  // namespace

Rect underline_rect(const fonts::FontMetrics& metrics, int top, int left, int right) {
    const int baseline = top + metrics.ascent;
    const int y = std::min(baseline + std::max(1, metrics.descent / 2),
                           top + metrics.height - thickness(metrics));
    return {left, y, right, y + thickness(metrics)};
}

std::vector<int> unit_advances(fonts::Font& font, std::u16string_view text) {
    std::vector<int> advances(text.size(), 0);
    for_each_character(
        text, [&](std::size_t index, char32_t code, int) { advances[index] = font.advance(code); });
    return advances;
}

int text_width(fonts::Font& font, std::u16string_view text) {
    int width = 0;
    for_each_character(text, [&](std::size_t, char32_t code, int) { width += font.advance(code); });
    return width;
}

void draw_text_line(Surface& surface, const Region& clip, Point cell, fonts::Font& font,
                    const TextLine& line, LineMemo* memo) {
    const fonts::FontMetrics& metrics = font.metrics();
    const auto advance_at = [&](std::size_t index, char32_t code, int units) -> long long {
        if (!line.dx) return font.advance(code);
        long long sum = 0;
        for (int u = 0; u < units; ++u) sum += line.dx[index + u];
        return sum;
    };
    long long width = 0;
    for_each_character(line.text, [&](std::size_t index, char32_t code, int units) {
        width += advance_at(index, code, units);
    });
    const Rect cells = clamped_rect(cell.x, cell.y, cell.x + width, cell.y + metrics.height);
    // The line is the selected font's cell high whatever glyphs it holds: what a glyph (a
    // stand-in face's above all) reaches above or below the cell is not drawn, as the system
    // clips glyphs to the font's ascent and descent.
    const Rect surface_bounds = surface.bounds();
    const Rect rows = intersect(
        surface_bounds, {surface_bounds.left, cells.top, surface_bounds.right, cells.bottom});

    // Returns the rectangle it may have changed pixels in: the cells and the glyphs, in the rows.
    const auto draw = [&] {
        if (line.background)
            fill(surface, clip, cells, to_device(surface.format(), *line.background));
        Rect changed = intersect(cells, rows);
        const int baseline = cell.y + metrics.ascent;
        long long pen = cell.x;
        for_each_character(line.text, [&](std::size_t index, char32_t code, int units) {
            const fonts::Glyph& glyph = font.glyph(code);
            const long long x = pen + glyph.left;
            if (x > -coordinate_limit && x < coordinate_limit) {
                const Rect box = Rect::from_size(static_cast<int>(x), baseline - glyph.top,
                                                 glyph.width, glyph.rows);
                changed = unite(changed, intersect(box, rows));
                blend_glyph(surface, clip, rows, static_cast<int>(x), baseline - glyph.top, glyph,
                            line.color);
            }
            pen += advance_at(index, code, units);
        });

        const std::uint32_t solid = to_device(surface.format(), line.color);
        if (line.decorations.underline)
            fill(surface, clip, underline_rect(metrics, cell.y, cells.left, cells.right), solid);
        if (line.decorations.strikeout) {
            const int y = baseline - metrics.ascent * 3 / 10;
            fill(surface, clip, {cells.left, y, cells.right, y + thickness(metrics)}, solid);
        }
        return changed;
    };
    // Every pixel the line can change lies in its rows and in the clip.
    if (memo)
        memo->draw(surface, clip, cell, font, line, intersect(rows, clip.bounds()), draw);
    else
        draw();
}

}  // namespace platform::gdi
