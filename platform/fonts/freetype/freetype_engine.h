#pragma once

#include "platform/fonts/face_file.h"
#include "platform/fonts/font_engine.h"
#include "platform/fonts/freetype/debian_faces.h"
#include "platform/fonts/freetype/freetype_font.h"
#include "platform/fonts/freetype/library_handles.h"
#include "platform/fonts/freetype/sized_face.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace platform::fonts {

// Fonts drawn with FreeType: the faces the face map names, found among Debian's font files or
// else by fontconfig, each file opened once, each face sized once for a size, style and
// rendering, and every sized font kept.
class FreeTypeEngine : public FontEngine {
public:
    // nullptr when FreeType cannot start.
    static std::unique_ptr<FreeTypeEngine> create();
    explicit FreeTypeEngine(FtLibrary library);

    Font* font(const FontRequest& request) override;
    std::size_t font_count() const override { return m_fonts.size(); }

private:
    std::optional<FaceFile> find_face(const std::string& family, int weight, bool italic);
    FaceLocator* fontconfig();
    FT_Face open_face(const FaceFile& file);
    SizedFace* sized_face(const FaceSize& size);

    FtLibrary m_library;
    DebianFaces m_debian;
    bool m_fontconfig_load_attempted = false;
    std::unique_ptr<FaceLocator> m_fontconfig;
    std::map<std::tuple<std::string, int, bool>, std::optional<FaceFile>> m_found;
    std::map<std::pair<std::string, int>, FtFace> m_faces;
    // Gone in the reverse order: the fonts, then the sized faces they point at, whose FT_Sizes
    // belong to the faces.
    std::unordered_map<FaceSize, std::unique_ptr<SizedFace>, FaceSizeHash> m_sized;
    std::unordered_map<FontRequest, std::unique_ptr<FreeTypeFont>, FontRequestHash> m_fonts;
};

}  // namespace platform::fonts
