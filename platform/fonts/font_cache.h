#pragma once

#include "platform/fonts/face_locator.h"
#include "platform/fonts/font.h"
#include "platform/fonts/font_request.h"
#include "platform/fonts/library_handles.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace platform::fonts {

// The panel's fonts: the faces fontconfig found, opened once, and every sized font with its
// rendered glyphs, kept across the creation and deletion of the logical fonts that asked for
// them. FreeType and fontconfig are loaded on the first request.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The sized font for a request; nullptr when no face at all can be loaded. The font stays
    // valid until the next call.
    Font* font(const FontRequest& request);
    std::size_t font_count() const { return m_fonts.size(); }

    // Past this many sized fonts the cache starts over, so odd sizes can't fill the memory.
    static constexpr std::size_t max_fonts = 64;

private:
    bool load_libraries();
    std::optional<FaceFile> find_face(const std::string& family, int weight, bool italic);
    FT_Face open_face(const FaceFile& file);

    bool m_load_attempted = false;
    std::optional<FaceLocator> m_locator;
    FtLibrary m_library;
    std::map<std::tuple<std::string, int, bool>, std::optional<FaceFile>> m_found;
    std::map<std::pair<std::string, int>, FtFace> m_faces;
    std::unordered_map<FontRequest, std::unique_ptr<Font>, FontRequestHash> m_fonts;
};

}  // namespace platform::fonts
