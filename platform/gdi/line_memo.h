#pragma once

#include "platform/fonts/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct TextLine;

// What the last few lines of text did to the pixels under them, so that a line drawn again
// where it was and over the same pixels (a label on every repaint) is copied instead of blended
// glyph by glyph once more. A line is known by everything its pixels depend on, and the pixels
// it changed are compared in full with what they were before it was drawn, so a line over
// anything that changed is drawn anew. Fonts are known by their address, which stays theirs
// until forget_fonts. A line's pixels are kept from the second time it is drawn, so text that
// changes on every drawing costs no copies.
class LineMemo {
public:
    // Lines in longer bands are drawn every time.
    static constexpr std::size_t max_band_bytes = 32 << 10;
    static constexpr std::size_t max_lines = 8;

    // Draws the line with draw(), which returns the rectangle of pixels it may have changed and
    // changes none outside band, or copies what it drew before over the same pixels.
    template <class Draw>
    void draw(Surface& surface, const Region& clip, Point cell, const fonts::Font& font,
              const TextLine& line, const Rect& band, Draw draw) {
        if (band.empty() || band_bytes(surface, band) > max_band_bytes) {
            draw();
            return;
        }
        Drawn* drawn = find(surface, clip, cell, font, line, band);
        if (!drawn) {
            remember(surface, clip, cell, font, line, band);
            draw();
            return;
        }
        if (replay(surface, *drawn)) return;
        keep(surface, m_band_before, band);
        drawn->changed = intersect(draw(), band);
        crop(m_band_before, band, drawn->before, drawn->changed, bytes_per_pixel(surface.format()));
        keep(surface, drawn->after, drawn->changed);
        drawn->has_pixels = true;
    }

    // The fonts drawn with may be gone.
    void forget_fonts() { m_lines.clear(); }

private:
    struct Drawn {
        const fonts::Font* font = nullptr;
        std::u16string text;
        std::vector<int> dx;  // empty when the font's advances are used
        COLORREF color = 0;
        std::optional<COLORREF> background;
        bool underline = false;
        bool strikeout = false;
        PixelFormat format = PixelFormat::rgb565;
        Point cell;
        Rect band;
        std::vector<Rect> clip;  // the clip's rectangles within the band
        std::uint64_t used = 0;  // when it was last found or remembered
        // The pixels the line changed, before and after it was drawn, row after row.
        bool has_pixels = false;
        Rect changed;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };

    static std::size_t band_bytes(const Surface& surface, const Rect& band);
    Drawn* find(const Surface& surface, const Region& clip, Point cell, const fonts::Font& font,
                const TextLine& line, const Rect& band);
    void remember(const Surface& surface, const Region& clip, Point cell, const fonts::Font& font,
                  const TextLine& line, const Rect& band);
    // Copies the pixels drawn before when the band holds what they were drawn over.
    static bool replay(Surface& surface, const Drawn& drawn);
    static void keep(const Surface& surface, std::vector<std::uint8_t>& pixels, const Rect& rect);
    // The part of pixels kept from band that lies in part.
    static void crop(const std::vector<std::uint8_t>& pixels, const Rect& band,
                     std::vector<std::uint8_t>& cropped, const Rect& part, int bytes_per_pixel);

    std::vector<Drawn> m_lines;
    std::uint64_t m_uses = 0;
    std::vector<std::uint8_t> m_band_before;  // a whole band's pixels while its line is drawn
};

}  // namespace platform::gdi
