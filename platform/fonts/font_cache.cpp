#include "platform/fonts/font_cache.h"

#include "platform/modules/module.h"

#include <cstdio>

namespace platform::fonts {

FontCache::FontCache() = default;
FontCache::~FontCache() = default;

Font* FontCache::font(const FontRequest& request) {
    if (!m_load_attempted) {
        m_load_attempted = true;
        const auto create =
            modules::entry<CreateFontEngine>(fonts_module, create_font_engine_entry);
        if (create) {
            (*create)(m_engine);
        } else {
            std::fprintf(stderr, "vantrel: no text can be drawn: %s\n", create.error().c_str());
        }
    }
    if (!m_engine) return nullptr;
    // An engine lets go of all its fonts at once, so it then holds fewer than before.
    const std::size_t before = m_engine->font_count();
    Font* font = m_engine->font(request);
    if (m_engine->font_count() < before) ++m_generation;
    return font;
}

}  // namespace platform::fonts
