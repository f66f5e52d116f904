#pragma once

#include "platform/fonts/font.h"
#include "platform/fonts/freetype/library_handles.h"
#include "platform/fonts/freetype/sized_face.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::fonts {

// The cell of a logical font's height on its first face, the em that gives it, and how much
// synthetic bold widens a stroke at that em.
struct FontSizing {
    FontMetrics metrics;
    long em_26_6 = 0;
    long embolden_26_6 = 0;
};

// nullopt when the face has no usable vertical metrics.
std::optional<FontSizing> size_font(FT_Face primary, int height);

// A font drawn with faces the engine sized: each character comes from the first face that has
// it, else the first face's missing-glyph box.
class FreeTypeFont : public Font {
public:
    // members: the primary face first; the engine keeps them.
    FreeTypeFont(FontMetrics metrics, std::vector<SizedFace*> members);

    const FontMetrics& metrics() const override { return m_metrics; }
    const Glyph& glyph(char32_t code) override;

private:
    // Where a character's glyph was found, so that drawing it again looks in no character map.
    struct Found {
        SizedFace* face;
        std::uint64_t generation;  // the face's, when the glyph was got
        const Glyph* glyph;
    };

    FontMetrics m_metrics;
    std::vector<SizedFace*> m_members;
    std::unordered_map<char32_t, Found> m_found;
    Glyph m_control;  // what a control character shows: nothing
};

}  // namespace platform::fonts
