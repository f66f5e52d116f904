#pragma once

#include "platform/fonts/font.h"
#include "platform/fonts/font_request.h"

#include <cstddef>
#include <memory>

namespace platform::fonts {

// Past this many sized fonts an engine starts over, so odd sizes can't fill the memory.
inline constexpr std::size_t max_fonts = 64;

// Makes and keeps the sized fonts that requests ask for, with their rendered glyphs: two
// requests that differ in nothing a glyph shows share one font.
class FontEngine {
public:
    virtual ~FontEngine() = default;

    // The sized font for a request; nullptr when no face at all can be loaded. The font stays
    // valid until the next call.
    virtual Font* font(const FontRequest& request) = 0;
    virtual std::size_t font_count() const = 0;
};

// FreeType's engine lives in a module of its own (platform/fonts/freetype/), loaded with the
// first text a run draws or measures; its entry point gives nullptr when FreeType cannot start.
inline constexpr char fonts_module[] = "vantrel_fonts.so";
using CreateFontEngine = void(std::unique_ptr<FontEngine>& engine);
inline constexpr char create_font_engine_entry[] = "vantrel_create_font_engine";

}  // namespace platform::fonts
