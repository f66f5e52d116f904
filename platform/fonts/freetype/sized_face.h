#pragma once

#include "platform/fonts/freetype/library_handles.h"
#include "platform/fonts/glyph.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::fonts {

// Rendered glyphs kept for one sized face.
inline constexpr std::size_t max_glyphs = 4096;

// How a face is drawn at one size, and what has to be synthesised because its file lacks it.
struct FaceSize {
    FT_Face face = nullptr;  // owned by the engine
    long em_26_6 = 0;        // the em in 26.6 pixels
    bool antialiased = true;
    long embolden_26_6 = 0;  // how much synthetic bold widens each stroke; 0 for none
    bool oblique = false;

    bool operator==(const FaceSize&) const = default;
};

struct FaceSizeHash {
    std::size_t operator()(const FaceSize& size) const;
};

// A face at one size with the glyphs rendered from it so far, which every font drawing with it
// shares.
class SizedFace {
    struct Token {
        explicit Token() = default;
    };

public:
    // nullptr when the face can't be set to the size.
    static std::unique_ptr<SizedFace> create(const FaceSize& size);

    FT_Face face() const { return m_size.face; }
    // The glyph stays valid while the generation stays the same: past max_glyphs the cache
    // starts over.
    const Glyph& glyph(FT_UInt index);
    std::uint64_t generation() const { return m_generation; }

    SizedFace(Token, const FaceSize& size, FtSize ft_size);

private:
    Glyph render(FT_UInt index) const;

    FaceSize m_size;
    FtSize m_ft_size;
    std::unordered_map<FT_UInt, Glyph> m_glyphs;
    std::uint64_t m_generation = 0;
};

}  // namespace platform::fonts
