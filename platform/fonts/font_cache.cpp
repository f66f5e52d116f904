#include "platform/fonts/font_cache.h"

#include "platform/install/module.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace platform::fonts {
namespace {

// The face name ends at its first NUL (or at the end of the field); what follows is no part of
// the font, so it is cleared before logical fonts are compared byte for byte, which needs a
// structure without padding.
static_assert(sizeof(LOGFONTW) == 5 * sizeof(LONG) + 8 + LF_FACESIZE * sizeof(WCHAR));
LOGFONTW comparable(const LOGFONTW& logfont) {
    LOGFONTW key = logfont;
    WCHAR* end = std::find(std::begin(key.lfFaceName), std::end(key.lfFaceName), u'\0');
    std::fill(end, std::end(key.lfFaceName), u'\0');
    return key;
}

FontRequest request_of(const LOGFONTW& logfont) {
    FontRequest request;
    const WCHAR* end =
        std::find(std::begin(logfont.lfFaceName), std::end(logfont.lfFaceName), u'\0');
    request.face_name.assign(logfont.lfFaceName, end);
    request.height = logfont.lfHeight;
    request.weight = logfont.lfWeight;
    request.italic = logfont.lfItalic != 0;
    request.antialiased = logfont.lfQuality != NONANTIALIASED_QUALITY;
    return request;
}

}  // namespace

FontCache::FontCache() = default;
FontCache::~FontCache() = default;

Font* FontCache::font(const FontRequest& request) {
    if (!m_load_attempted) {
        m_load_attempted = true;
        const auto create =
            install::module_entry<CreateFontEngine>(fonts_module, create_font_engine_entry);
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

namespace platform::fonts {

Font* FontCache::font(const LOGFONTW& logfont) {
    const LOGFONTW key = comparable(logfont);
    if (m_known_generation != m_generation) {
        m_known.clear();
        m_known_generation = m_generation;
    }
    const auto known = std::find_if(m_known.begin(), m_known.end(), [&key](const KnownLogfont& k) {
        return std::memcmp(&k.logfont, &key, sizeof key) == 0;
    });
    if (known != m_known.end()) {
        const KnownLogfont found = *known;
        m_known.erase(known);
        m_known.insert(m_known.begin(), found);
        return found.font;
    }
    Font* sized = font(request_of(key));
    // Asking the engine may have let go of every font it had handed out.
    if (m_known_generation != m_generation) {
        m_known.clear();
        m_known_generation = m_generation;
    }
    if (!sized) return nullptr;
    if (m_known.size() == max_known_logfonts) m_known.pop_back();
    m_known.insert(m_known.begin(), KnownLogfont{key, sized});
    return sized;
}

}  // namespace platform::fonts
