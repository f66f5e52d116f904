#pragma once

#include "platform/fonts/font.h"
#include "platform/fonts/font_engine.h"
#include "platform/fonts/font_request.h"

#include <wingdi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::fonts {

// The panel's fonts, kept across the creation and deletion of the logical fonts that asked for
// them. The fonts module, and with it FreeType, is loaded on the first request, so a run that
// shows no text never maps them.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The sized font for a request; nullptr when no face at all can be loaded. The font stays
    // valid until the next call.
    Font* font(const FontRequest& request);
    // The sized font for a logical font, as font() gives it for the request the logical font
    // makes. The last few logical fonts asked for are known by all their bytes, so a program
    // that creates and deletes the same font on every paint finds it without a request being
    // built and looked up.
    Font* font(const LOGFONTW& logfont);
    std::size_t font_count() const { return m_engine ? m_engine->font_count() : 0; }
    // Changes whenever the engine let go of fonts it had handed out, so that whatever knows a
    // font by its address knows when to forget it.
    std::uint64_t generation() const { return m_generation; }

private:
    struct KnownLogfont {
        LOGFONTW logfont;
        Font* font;
    };
    static constexpr std::size_t max_known_logfonts = 8;

    bool m_load_attempted = false;
    // Last asked for first, all of one generation.
    std::vector<KnownLogfont> m_known;
    std::uint64_t m_known_generation = 0;
    std::uint64_t m_generation = 0;
    std::unique_ptr<FontEngine> m_engine;
};

}  // namespace platform::fonts
