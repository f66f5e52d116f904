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
    return m_engine ? m_engine->font(request) : nullptr;
}

}  // namespace platform::fonts
