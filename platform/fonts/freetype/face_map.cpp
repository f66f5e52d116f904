#include "platform/fonts/freetype/face_map.h"

#include "platform/text/utf.h"

#include <algorithm>
#include <array>

namespace platform::fonts {

namespace {

struct FaceMapping {
    std::u16string_view name;
    std::vector<std::string> families;
};

// Hangul faces come from fonts-nanum-coding and fonts-nanum, Latin ones from fonts-dejavu-core
// (Liberation is used when it is installed).
const std::array<FaceMapping, 14>& face_table() {
    static const std::array<FaceMapping, 14> table{{
        {u"굴림체", {"NanumGothicCoding"}},
        {u"GulimChe", {"NanumGothicCoding"}},
        {u"굴림", {"NanumGothic", "NanumGothicCoding"}},
        {u"Gulim", {"NanumGothic", "NanumGothicCoding"}},
        {u"돋움", {"NanumGothic", "NanumGothicCoding"}},
        {u"Dotum", {"NanumGothic", "NanumGothicCoding"}},
        {u"바탕", {"NanumMyeongjo", "NanumGothic", "NanumGothicCoding"}},
        {u"Batang", {"NanumMyeongjo", "NanumGothic", "NanumGothicCoding"}},
        {u"Tahoma", {"DejaVu Sans", "Liberation Sans"}},
        {u"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {u"MS Sans Serif", {"DejaVu Sans", "Liberation Sans"}},
        {u"System", {"DejaVu Sans", "Liberation Sans"}},
        {u"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
        {u"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    }};
    return table;
}

// The face used for an empty or unknown name.
constexpr std::u16string_view default_face = u"Tahoma";
constexpr std::string_view hangul_fallback = "NanumGothicCoding";
constexpr std::string_view latin_fallback = "DejaVu Sans";

bool same_name(std::u16string_view a, std::u16string_view b) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

const FaceMapping* mapping_for(std::u16string_view name) {
    for (const FaceMapping& mapping : face_table())
        if (same_name(mapping.name, name)) return &mapping;
    return nullptr;
}

// What a resource compiler writes for a face name its code page cannot hold: no family is
// named so, and looking for one would start fontconfig for nothing.
bool is_lost_name(std::u16string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u'?'; });
}

void add_unique(std::vector<std::string>& families, std::string_view family) {
    if (std::find(families.begin(), families.end(), family) == families.end())
        families.emplace_back(family);
}

}  // namespace

std::vector<std::string> families_for(std::u16string_view face_name) {
    std::vector<std::string> families;
    const FaceMapping* mapping = mapping_for(face_name);
    if (mapping) {
        families = mapping->families;
    } else {
        if (!face_name.empty() && !is_lost_name(face_name))
            families.push_back(text::to_utf8(face_name));
        for (const std::string& family : mapping_for(default_face)->families)
            add_unique(families, family);
    }
    add_unique(families, hangul_fallback);
    add_unique(families, latin_fallback);
    return families;
}

}  // namespace platform::fonts
