#include "platform/fonts/font_cache.h"

#include "platform/fonts/face_map.h"

#include <algorithm>

namespace platform::fonts {

namespace {

constexpr int bold_weight = 700;

}  // namespace

bool FontCache::load_libraries() {
    if (!m_load_attempted) {
        m_load_attempted = true;
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0) m_library.reset(library);
        m_locator.emplace();
    }
    return m_library && m_locator->ready();
}

std::optional<FaceFile> FontCache::find_face(const std::string& family, int weight, bool italic) {
    const auto key = std::make_tuple(family, weight, italic);
    const auto it = m_found.find(key);
    if (it != m_found.end()) return it->second;
    return m_found.emplace(key, m_locator->find(family, weight, italic)).first->second;
}

FT_Face FontCache::open_face(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    const auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(m_library.get(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
    return m_faces.emplace(key, FtFace(face)).first->second.get();
}

Font* FontCache::font(const FontRequest& request) {
    const auto it = m_fonts.find(request);
    if (it != m_fonts.end()) return it->second.get();
    if (!load_libraries()) return nullptr;

    const int weight = std::clamp(request.weight == 0 ? 400 : request.weight, 100, 1000);
    std::vector<FaceChoice> faces;
    for (const std::string& family : families_for(request.face_name)) {
        const std::optional<FaceFile> file = find_face(family, weight, request.italic);
        if (!file) continue;
        FT_Face face = open_face(*file);
        if (!face || std::any_of(faces.begin(), faces.end(),
                                 [face](const FaceChoice& c) { return c.face == face; }))
            continue;
        faces.push_back(
            {face, weight >= bold_weight && !file->bold, request.italic && !file->italic});
    }
    std::unique_ptr<Font> font = Font::create(faces, request.height, request.antialiased);
    if (!font) return nullptr;
    if (m_fonts.size() >= max_fonts) m_fonts.clear();
    return m_fonts.emplace(request, std::move(font)).first->second.get();
}

}  // namespace platform::fonts
