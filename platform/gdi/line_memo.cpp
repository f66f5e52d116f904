#include "platform/gdi/line_memo.h"

#include "platform/gdi/text_line.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform::gdi {
namespace {

bool same_dx(const std::vector<int>& kept, const TextLine& line) {
    if (!line.dx) return kept.empty();
    return kept.size() == line.text.size() &&
           std::equal(kept.begin(), kept.end(), line.dx, line.dx + line.text.size());
}

// The clip's rectangles within the band, in the clip's order, against those kept.
bool same_clip(const std::vector<Rect>& kept, const Region& clip, const Rect& band) {
    std::size_t at = 0;
    for (const Rect& r : clip.rects()) {
        const Rect part = intersect(r, band);
        if (part.empty()) continue;
        if (at == kept.size() || kept[at] != part) return false;
        ++at;
    }
    return at == kept.size();
}

std::size_t row_bytes(const Surface& surface, const Rect& band) {
    return static_cast<std::size_t>(band.width()) * bytes_per_pixel(surface.format());
}

const std::uint8_t* band_row(const Surface& surface, const Rect& band, int y) {
    return surface.row(y) + static_cast<std::size_t>(band.left) * bytes_per_pixel(surface.format());
}

}  // namespace

std::size_t LineMemo::band_bytes(const Surface& surface, const Rect& band) {
    return band.empty() ? 0 : row_bytes(surface, band) * static_cast<std::size_t>(band.height());
}

LineMemo::Drawn* LineMemo::find(const Surface& surface, const Region& clip, Point cell,
                                const fonts::Font& font, const TextLine& line, const Rect& band) {
    const auto found = std::find_if(m_lines.begin(), m_lines.end(), [&](const Drawn& drawn) {
        return drawn.font == &font && drawn.cell == cell && drawn.band == band &&
               drawn.color == line.color && drawn.background == line.background &&
               drawn.underline == line.decorations.underline &&
               drawn.strikeout == line.decorations.strikeout && drawn.format == surface.format() &&
               drawn.text == line.text && same_dx(drawn.dx, line) &&
               same_clip(drawn.clip, clip, band);
    });
    if (found == m_lines.end()) return nullptr;
    found->used = ++m_uses;
    return &*found;
}

void LineMemo::remember(const Surface& surface, const Region& clip, Point cell,
                        const fonts::Font& font, const TextLine& line, const Rect& band) {
    if (m_lines.size() == max_lines)
        m_lines.erase(
            std::min_element(m_lines.begin(), m_lines.end(),
                             [](const Drawn& a, const Drawn& b) { return a.used < b.used; }));
    Drawn& drawn = m_lines.emplace_back();
    drawn.used = ++m_uses;
    drawn.font = &font;
    drawn.text = line.text;
    if (line.dx) drawn.dx.assign(line.dx, line.dx + line.text.size());
    drawn.color = line.color;
    drawn.background = line.background;
    drawn.underline = line.decorations.underline;
    drawn.strikeout = line.decorations.strikeout;
    drawn.format = surface.format();
    drawn.cell = cell;
    drawn.band = band;
    for (const Rect& r : clip.rects())
        if (const Rect part = intersect(r, band); !part.empty()) drawn.clip.push_back(part);
}

bool LineMemo::replay(Surface& surface, const Drawn& drawn) {
    if (!drawn.has_pixels) return false;
    const Rect& changed = drawn.changed;
    if (changed.empty()) return true;
    const std::size_t bytes = row_bytes(surface, changed);
    for (int y = changed.top; y < changed.bottom; ++y)
        if (std::memcmp(band_row(surface, changed, y),
                        drawn.before.data() + static_cast<std::size_t>(y - changed.top) * bytes,
                        bytes) != 0)
            return false;
    const std::size_t left =
        static_cast<std::size_t>(changed.left) * bytes_per_pixel(surface.format());
    for (int y = changed.top; y < changed.bottom; ++y)
        std::memcpy(surface.row(y) + left,
                    drawn.after.data() + static_cast<std::size_t>(y - changed.top) * bytes, bytes);
    return true;
}

void LineMemo::keep(const Surface& surface, std::vector<std::uint8_t>& pixels, const Rect& rect) {
    const std::size_t bytes = rect.empty() ? 0 : row_bytes(surface, rect);
    pixels.resize(band_bytes(surface, rect));
    for (int y = rect.top; y < rect.bottom && bytes; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y - rect.top) * bytes,
                    band_row(surface, rect, y), bytes);
}

void LineMemo::crop(const std::vector<std::uint8_t>& pixels, const Rect& band,
                    std::vector<std::uint8_t>& cropped, const Rect& part, int bytes_per_pixel) {
    const auto bpp = static_cast<std::size_t>(bytes_per_pixel);
    const std::size_t band_row_bytes = static_cast<std::size_t>(band.width()) * bpp;
    const std::size_t part_row_bytes =
        part.empty() ? 0 : static_cast<std::size_t>(part.width()) * bpp;
    cropped.resize(part_row_bytes * static_cast<std::size_t>(part.empty() ? 0 : part.height()));
    for (int y = part.top; y < part.bottom && part_row_bytes; ++y)
        std::memcpy(cropped.data() + static_cast<std::size_t>(y - part.top) * part_row_bytes,
                    pixels.data() + static_cast<std::size_t>(y - band.top) * band_row_bytes +
                        static_cast<std::size_t>(part.left - band.left) * bpp,
                    part_row_bytes);
}

}  // namespace platform::gdi
