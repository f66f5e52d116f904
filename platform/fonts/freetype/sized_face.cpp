#include "platform/fonts/freetype/sized_face.h"

#include FT_OUTLINE_H

#include <functional>

namespace platform::fonts {

std::size_t FaceSizeHash::operator()(const FaceSize& size) const {
    std::size_t h = std::hash<const void*>{}(size.face);
    for (const std::size_t part :
         {static_cast<std::size_t>(size.em_26_6), static_cast<std::size_t>(size.antialiased),
          static_cast<std::size_t>(size.embolden_26_6), static_cast<std::size_t>(size.oblique)})
        h = h * 1000003u ^ part;
    return h;
}

std::unique_ptr<SizedFace> SizedFace::create(const FaceSize& size) {
    FT_Size ft_size = nullptr;
    if (FT_New_Size(size.face, &ft_size) != 0) return nullptr;
    FtSize owned(ft_size);
    if (FT_Activate_Size(ft_size) != 0 || FT_Set_Char_Size(size.face, 0, size.em_26_6, 72, 72) != 0)
        return nullptr;
    return std::make_unique<SizedFace>(Token{}, size, std::move(owned));
}

SizedFace::SizedFace(Token, const FaceSize& size, FtSize ft_size)
    : m_size(size), m_ft_size(std::move(ft_size)) {}

const Glyph& SizedFace::glyph(FT_UInt index) {
    const auto it = m_glyphs.find(index);
    if (it != m_glyphs.end()) return it->second;
    if (m_glyphs.size() >= max_glyphs) {
        m_glyphs.clear();
        ++m_generation;
    }
    return m_glyphs.emplace(index, render(index)).first->second;
}

Glyph SizedFace::render(FT_UInt index) const {
    Glyph glyph;
    FT_Face face = m_size.face;
    const FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (m_size.antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
    if (FT_Activate_Size(m_ft_size.get()) != 0 || FT_Load_Glyph(face, index, flags) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    long advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_size.oblique) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (const long embolden = m_size.embolden_26_6; embolden != 0) {
            // Grows the strokes to the right and up, keeping the left edge and the baseline.
            FT_Outline_EmboldenXY(&slot->outline, embolden, embolden);
            FT_Outline_Translate(&slot->outline, embolden / 2, embolden / 2);
            advance += embolden;
        }
    }
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, m_size.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) !=
        0)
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
