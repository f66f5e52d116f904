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
// it is drawn over are compared in full, so a line over anything that changed is drawn anew.
// Fonts are known by their address, which stays theirs until forget_fonts. A line's pixels
// are kept from the second time it is drawn, so text that changes on every drawing costs no
// copies.
class LineMemo {
public:
    // Longer bands are drawn every time.
    static constexpr std::size_t max_band_bytes = 32 << 10;
    static constexpr std::size_t max_lines = 8;

    // Draws the line with draw(), which changes no pixel outside band, or copies what it drew
    // there before over the same pixels.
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
        keep(surface, drawn->before, band);
        draw();
        keep(surface, drawn->after, band);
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
        bool has_pixels = false;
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
    static void keep(const Surface& surface, std::vector<std::uint8_t>& pixels, const Rect& band);

    std::vector<Drawn> m_lines;  // the latest last
};

}  // namespace platform::gdi
