#include "platform/fonts/freetype/freetype_font.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <utility>

namespace platform::fonts {

namespace {

// Ascent and descent in font units: the Windows metrics of the OS/2 table, which is what a
// cell height means on the panel, else the horizontal header's.
std::pair<long, long> vertical_extent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

long round_div(long long numerator, long long denominator) {
    return static_cast<long>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

std::optional<FontSizing> size_font(FT_Face primary, int height) {
    const auto [ascender, descender] = vertical_extent(primary);
    const long units = primary->units_per_EM;
    if (ascender + descender <= 0 || units <= 0) return std::nullopt;

    FontSizing sizing;
    FontMetrics& metrics = sizing.metrics;
    if (height > 0) {
        const int cell = std::min(height, max_pixel_height);
        sizing.em_26_6 = round_div(64LL * cell * units, ascender + descender);
        metrics.ascent = static_cast<int>(round_div(1LL * cell * ascender, ascender + descender));
        metrics.descent = cell - metrics.ascent;
    } else {
        const int em = height == 0
                           ? default_em_height
                           : static_cast<int>(std::min(-static_cast<long long>(height),
                                                       static_cast<long long>(max_pixel_height)));
        sizing.em_26_6 = 64L * em;
        metrics.ascent = static_cast<int>(round_div(1LL * em * ascender, units));
        metrics.descent = static_cast<int>(round_div(1LL * em * descender, units));
    }
    metrics.height = metrics.ascent + metrics.descent;
    sizing.em_26_6 = std::max(sizing.em_26_6, 64L);
    // A whole pixel per 24 pixels of em.
    sizing.embolden_26_6 = 64L * std::max(1L, round_div(sizing.em_26_6, 64L * 24));
    return sizing;
}

FreeTypeFont::FreeTypeFont(FontMetrics metrics, std::vector<SizedFace*> members)
    : m_metrics(metrics), m_members(std::move(members)) {}

const Glyph& FreeTypeFont::glyph(char32_t code) {
    if (code < 0x20 || code == 0x7F) return m_control;
    const auto it = m_found.find(code);
    if (it != m_found.end() && it->second.face->generation() == it->second.generation)
        return *it->second.glyph;
    SizedFace* face = m_members.front();
    FT_UInt index = 0;
    for (SizedFace* member : m_members) {
        index = FT_Get_Char_Index(member->face(), code);
        if (index != 0) {
            face = member;
            break;
        }
    }
    const Glyph& glyph = face->glyph(index);
    if (m_found.size() >= max_glyphs) m_found.clear();
    m_found.insert_or_assign(code, Found{face, face->generation(), &glyph});
    return glyph;
}

}  // namespace platform::fonts
