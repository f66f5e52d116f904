#pragma once

#include "platform/fonts/glyph.h"
#include "platform/fonts/library_handles.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::fonts {

// Heights beyond this are drawn at this size.
inline constexpr int max_pixel_height = 512;
// The height a logical font of height 0 gets, as a character height.
inline constexpr int default_em_height = 12;
// Rendered glyphs kept for one sized font.
inline constexpr std::size_t max_glyphs = 4096;

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // the cell: ascent + descent
};

// A face to draw with, and what has to be synthesised because the file lacks it.
struct FaceChoice {
    FT_Face face = nullptr;  // owned by the font cache
    bool embolden = false;
    bool oblique = false;
};

// A logical font resolved and sized: the first face gives the metrics, the others stand in
// for characters it lacks. Glyphs are rendered once and kept.
class Font {
    struct Member;
    struct Token {
        explicit Token() = default;
    };

public:
    // nullptr when the faces can't be sized.
    static std::unique_ptr<Font> create(const std::vector<FaceChoice>& faces, int height,
                                        bool antialiased);

    const FontMetrics& metrics() const { return m_metrics; }
    bool antialiased() const { return m_antialiased; }
    // Control characters have no glyph and no advance. The glyph stays valid until the next
    // call: past max_glyphs the cache starts over.
    const Glyph& glyph(char32_t code);
    int advance(char32_t code) { return glyph(code).advance; }

    Font(Token, std::vector<Member> members, FontMetrics metrics, bool antialiased, long embolden);

private:
    struct Member {
        FT_Face face;
        FtSize size;
        bool embolden;
        bool oblique;
    };
    Glyph render(char32_t code) const;

    std::vector<Member> m_members;
    FontMetrics m_metrics;
    bool m_antialiased;
    long m_embolden;  // synthetic bold strength, 26.6 pixels
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

}  // namespace platform::fonts
