#include "platform/fonts/freetype/freetype_engine.h"

#include "platform/fonts/freetype/face_map.h"
#include "platform/install/module.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace platform::fonts {

namespace {

constexpr int bold_weight = 700;

}  // namespace

std::unique_ptr<FreeTypeEngine> FreeTypeEngine::create() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return std::make_unique<FreeTypeEngine>(FtLibrary(library));
}

FreeTypeEngine::FreeTypeEngine(FtLibrary library) : m_library(std::move(library)) {}

FaceLocator* FreeTypeEngine::fontconfig() {
    if (!m_fontconfig_load_attempted) {
        m_fontconfig_load_attempted = true;
        const auto create =
            install::module_entry<CreateFaceLocator>(fontconfig_module, create_face_locator_entry);
        if (create) {
            (*create)(m_fontconfig);
        } else {
            std::fprintf(stderr, "vantrel: only Debian's faces can be drawn: %s\n",
                         create.error().c_str());
        }
    }
    return m_fontconfig.get();
}

std::optional<FaceFile> FreeTypeEngine::find_face(const std::string& family, int weight,
                                                  bool italic) {
    const auto key = std::make_tuple(family, weight, italic);
    const auto it = m_found.find(key);
    if (it != m_found.end()) return it->second;
    std::optional<FaceFile> found;
    if (DebianFaces::knows(family)) {
        found = m_debian.find(family, weight, italic);
    } else if (FaceLocator* locator = fontconfig()) {
        found = locator->find(family, weight, italic);
    }
    return m_found.emplace(key, std::move(found)).first->second;
}

FT_Face FreeTypeEngine::open_face(const FaceFile& file) {
    const auto key = std::make_pair(file.path, file.index);
    const auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(m_library.get(), file.path.c_str(), file.index, &face) != 0) face = nullptr;
    return m_faces.emplace(key, FtFace(face)).first->second.get();
}

SizedFace* FreeTypeEngine::sized_face(const FaceSize& size) {
    const auto it = m_sized.find(size);
    if (it != m_sized.end()) return it->second.get();
    std::unique_ptr<SizedFace> sized = SizedFace::create(size);
    if (!sized) return nullptr;
    return m_sized.emplace(size, std::move(sized)).first->second.get();
}

Font* FreeTypeEngine::font(const FontRequest& request) {
    const auto it = m_fonts.find(request);
    if (it != m_fonts.end()) return it->second.get();

    struct Choice {
        FT_Face face;
        bool embolden;
        bool oblique;
    };
    const int weight = std::clamp(request.weight == 0 ? 400 : request.weight, 100, 1000);
    std::vector<Choice> faces;
    for (const std::string& family : families_for(request.face_name)) {
        const std::optional<FaceFile> file = find_face(family, weight, request.italic);
        if (!file) continue;
        FT_Face face = open_face(*file);
        if (!face || std::any_of(faces.begin(), faces.end(),
                                 [face](const Choice& c) { return c.face == face; }))
            continue;
        faces.push_back(
            {face, weight >= bold_weight && !file->bold, request.italic && !file->italic});
    }
    if (faces.empty()) return nullptr;
    const std::optional<FontSizing> sizing = size_font(faces.front().face, request.height);
    if (!sizing) return nullptr;

    if (m_fonts.size() >= max_fonts) {
        m_fonts.clear();
        m_sized.clear();
    }
    std::vector<SizedFace*> members;
    for (const Choice& choice : faces) {
        SizedFace* member =
            sized_face({choice.face, sizing->em_26_6, request.antialiased,
                        choice.embolden ? sizing->embolden_26_6 : 0, choice.oblique});
        if (member) members.push_back(member);
    }
    if (members.empty() || members.front()->face() != faces.front().face) return nullptr;
    auto font = std::make_unique<FreeTypeFont>(sizing->metrics, std::move(members));
    return m_fonts.emplace(request, std::move(font)).first->second.get();
}

}  // namespace platform::fonts

extern "C" void vantrel_create_font_engine(std::unique_ptr<platform::fonts::FontEngine>& engine) {
    engine = platform::fonts::FreeTypeEngine::create();
}

static_assert(
    std::is_same_v<decltype(vantrel_create_font_engine), platform::fonts::CreateFontEngine>);
