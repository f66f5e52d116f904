#include "platform/fonts/face_locator.h"

#include <string>

namespace platform::fonts {

namespace {

bool has_family(FcPattern* pattern, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name,
                               reinterpret_cast<const FcChar8*>(std::string(family).c_str())) == 0)
            return true;
    }
    return false;
}

}  // namespace

FaceLocator::FaceLocator() : m_config(FcInitLoadConfigAndFonts()) {}

std::optional<FaceFile> FaceLocator::find(std::string_view family, int weight, bool italic) const {
    if (!m_config) return std::nullopt;
    FcPatternHandle pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FcPatternHandle match(FcFontMatch(m_config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch || !has_family(match.get(), family)) return std::nullopt;

    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
    FaceFile face;
    face.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
    int matched_weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &matched_weight);
    face.bold = matched_weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    face.italic = slant != FC_SLANT_ROMAN;
    return face;
}

}  // namespace platform::fonts
