#include "platform/fonts/font.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

std::unique_ptr<Font> Font::create(const std::vector<FaceChoice>& faces, int height,
                                   bool antialiased) {
    if (faces.empty()) return nullptr;
    FT_Face primary = faces.front().face;
    const auto [ascender, descender] = vertical_extent(primary);
    const long units = primary->units_per_EM;
    if (ascender + descender <= 0 || units <= 0) return nullptr;

    FontMetrics metrics;
    long em_26_6 = 0;
    if (height > 0) {
        const int cell = std::min(height, max_pixel_height);
        em_26_6 = round_div(64LL * cell * units, ascender + descender);
        metrics.ascent = static_cast<int>(round_div(1LL * cell * ascender, ascender + descender));
        metrics.descent = cell - metrics.ascent;
    } else {
        const int em = height == 0
                           ? default_em_height
                           : static_cast<int>(std::min(-static_cast<long long>(height),
                                                       static_cast<long long>(max_pixel_height)));
        em_26_6 = 64L * em;
        metrics.ascent = static_cast<int>(round_div(1LL * em * ascender, units));
        metrics.descent = static_cast<int>(round_div(1LL * em * descender, units));
    }
    metrics.height = metrics.ascent + metrics.descent;
    em_26_6 = std::max(em_26_6, 64L);

    std::vector<Member> members;
    for (const FaceChoice& choice : faces) {
        FT_Size size = nullptr;
        if (FT_New_Size(choice.face, &size) != 0) continue;
        FtSize owned(size);
        if (FT_Activate_Size(size) != 0 || FT_Set_Char_Size(choice.face, 0, em_26_6, 72, 72) != 0)
            continue;
        members.push_back({choice.face, std::move(owned), choice.embolden, choice.oblique});
    }
    if (members.empty() || members.front().face != primary) return nullptr;
    // Synthetic bold widens each stroke and advance by a whole pixel per 24 pixels of em.
    const long embolden = 64L * std::max(1L, round_div(em_26_6, 64L * 24));
    return std::make_unique<Font>(Token{}, std::move(members), metrics, antialiased, embolden);
}

Font::Font(Token, std::vector<Member> members, FontMetrics metrics, bool antialiased, long embolden)
    : m_members(std::move(members)),
      m_metrics(metrics),
      m_antialiased(antialiased),
      m_embolden(embolden) {}

const Glyph& Font::glyph(char32_t code) {
    const auto it = m_glyphs.find(code);
    if (it != m_glyphs.end()) return it->second;
    if (m_glyphs.size() >= max_glyphs) m_glyphs.clear();
    return m_glyphs.emplace(code, render(code)).first->second;
}

Glyph Font::render(char32_t code) const {
    Glyph glyph;
    if (code < 0x20 || code == 0x7F) return glyph;
    const Member* member = &m_members.front();
    FT_UInt index = 0;
    for (const Member& candidate : m_members) {
        index = FT_Get_Char_Index(candidate.face, code);
        if (index != 0) {
            member = &candidate;
            break;
        }
    }
    FT_Face face = member->face;
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (m_antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
    if (FT_Activate_Size(member->size.get()) != 0 || FT_Load_Glyph(face, index, flags) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    long advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (member->oblique) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (member->embolden) {
            // Grows the strokes to the right and up, keeping the left edge and the baseline.
            FT_Outline_EmboldenXY(&slot->outline, m_embolden, m_embolden);
            FT_Outline_Translate(&slot->outline, m_embolden / 2, m_embolden / 2);
            advance += m_embolden;
        }
    }
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, m_antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return glyph;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            const std::uint8_t value =
                mono ? ((source[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : source[x];
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = value;
        }
    }
    return glyph;
}

}  // namespace platform::fonts
