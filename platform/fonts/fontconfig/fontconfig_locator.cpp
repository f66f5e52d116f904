#include "platform/fonts/fontconfig/fontconfig_locator.h"

#include <string>
#include <type_traits>

namespace platform::fonts {

namespace {

struct DestroyPattern {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

bool has_family(FcPattern* pattern, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
            return true;
    }
    return false;
}

}  // namespace

FontconfigLocator::FontconfigLocator() : m_config(FcInitLoadConfigAndFonts()) {}

std::optional<FaceFile> FontconfigLocator::find(std::string_view family, int weight, bool italic) {
    if (!m_config) return std::nullopt;
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(m_config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch || !has_family(match.get(), name)) return std::nullopt;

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

extern "C" void vantrel_create_face_locator(
    std::unique_ptr<platform::fonts::FaceLocator>& locator) {
    locator = std::make_unique<platform::fonts::FontconfigLocator>();
}

static_assert(
    std::is_same_v<decltype(vantrel_create_face_locator), platform::fonts::CreateFaceLocator>);
