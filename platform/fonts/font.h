#pragma once

#include "platform/fonts/glyph.h"

namespace platform::fonts {

// Heights beyond this are drawn at this size.
inline constexpr int max_pixel_height = 512;
// The height a logical font of height 0 gets, as a character height.
inline constexpr int default_em_height = 12;

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // the cell: ascent + descent
};

// A logical font resolved and sized: the first face gives the metrics, the others stand in
// for characters it lacks.
class Font {
public:
    virtual ~Font() = default;

    virtual const FontMetrics& metrics() const = 0;
    // Control characters have no glyph and no advance. The glyph stays valid until the next
    // call: past a few thousand glyphs of a face the cache of its glyphs starts over.
    virtual const Glyph& glyph(char32_t code) = 0;
    int advance(char32_t code) { return glyph(code).advance; }
};

}  // namespace platform::fonts
