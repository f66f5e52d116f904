#include "platform/fonts/freetype/debian_faces.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

namespace platform::fonts {

namespace {

// fontconfig's scale of slants and weights, on which it measures how near a face comes.
constexpr int roman = 0;
constexpr int italic = 100;
constexpr int oblique = 110;
constexpr int extra_light = 40;
constexpr int book = 80;
constexpr int medium = 100;
constexpr int demibold = 180;
constexpr int bold = 200;

// Where Debian's font packages put their files, each in a folder of its own.
constexpr std::string_view truetype_folder = "/usr/share/fonts/truetype/";

struct DebianFace {
    std::string_view file;  // in truetype_folder
    int slant;
    int weight;
};

struct DebianFamily {
    std::string_view name;
    // Where two faces come equally near, the first: fontconfig keeps the newer version, then
    // the one it found first, and it reads a folder in the order of the file names.
    std::span<const DebianFace> faces;
};

constexpr DebianFace nanum_gothic_coding[] = {
    {"nanum/NanumGothicCoding.ttf", roman, book},
    {"nanum/NanumGothicCodingBold.ttf", roman, bold},
};
constexpr DebianFace nanum_gothic[] = {
    {"nanum/NanumGothic.ttf", roman, book},
    {"nanum/NanumGothicBold.ttf", roman, bold},
};
constexpr DebianFace nanum_myeongjo[] = {
    {"nanum/NanumMyeongjo.ttf", roman, book},
    {"nanum/NanumMyeongjoBold.ttf", roman, bold},
};
// The condensed faces that also belong to the DejaVu families never come nearest: a face of
// normal width with the same slant and weight is always there.
constexpr DebianFace dejavu_sans[] = {
    {"dejavu/DejaVuSans-Bold.ttf", roman, bold},
    {"dejavu/DejaVuSans-BoldOblique.ttf", oblique, bold},
    {"dejavu/DejaVuSans-ExtraLight.ttf", roman, extra_light},
    {"dejavu/DejaVuSans-Oblique.ttf", oblique, book},
    {"dejavu/DejaVuSans.ttf", roman, book},
};
constexpr DebianFace dejavu_sans_mono[] = {
    {"dejavu/DejaVuSansMono-Bold.ttf", roman, bold},
    {"dejavu/DejaVuSansMono-BoldOblique.ttf", oblique, bold},
    {"dejavu/DejaVuSansMono-Oblique.ttf", oblique, book},
    {"dejavu/DejaVuSansMono.ttf", roman, book},
};
constexpr DebianFace dejavu_serif[] = {
    {"dejavu/DejaVuSerif-Bold.ttf", roman, bold},
    {"dejavu/DejaVuSerif-BoldItalic.ttf", italic, bold},
    {"dejavu/DejaVuSerif-Italic.ttf", italic, book},
    {"dejavu/DejaVuSerif.ttf", roman, book},
};
// The second version of the Liberation faces is the newer one where both are installed.
constexpr DebianFace liberation_sans[] = {
    {"liberation2/LiberationSans-Bold.ttf", roman, bold},
    {"liberation2/LiberationSans-BoldItalic.ttf", italic, bold},
    {"liberation2/LiberationSans-Italic.ttf", italic, book},
    {"liberation2/LiberationSans-Regular.ttf", roman, book},
    {"liberation/LiberationSans-Bold.ttf", roman, bold},
    {"liberation/LiberationSans-BoldItalic.ttf", italic, bold},
    {"liberation/LiberationSans-Italic.ttf", italic, book},
    {"liberation/LiberationSans-Regular.ttf", roman, book},
};
constexpr DebianFace liberation_mono[] = {
    {"liberation2/LiberationMono-Bold.ttf", roman, bold},
    {"liberation2/LiberationMono-BoldItalic.ttf", italic, bold},
    {"liberation2/LiberationMono-Italic.ttf", italic, book},
    {"liberation2/LiberationMono-Regular.ttf", roman, book},
    {"liberation/LiberationMono-Bold.ttf", roman, bold},
    {"liberation/LiberationMono-BoldItalic.ttf", italic, bold},
    {"liberation/LiberationMono-Italic.ttf", italic, book},
    {"liberation/LiberationMono-Regular.ttf", roman, book},
};
constexpr DebianFace liberation_serif[] = {
    {"liberation2/LiberationSerif-Bold.ttf", roman, bold},
    {"liberation2/LiberationSerif-BoldItalic.ttf", italic, bold},
    {"liberation2/LiberationSerif-Italic.ttf", italic, book},
    {"liberation2/LiberationSerif-Regular.ttf", roman, book},
    {"liberation/LiberationSerif-Bold.ttf", roman, bold},
    {"liberation/LiberationSerif-BoldItalic.ttf", italic, bold},
    {"liberation/LiberationSerif-Italic.ttf", italic, book},
    {"liberation/LiberationSerif-Regular.ttf", roman, book},
};

constexpr std::array<DebianFamily, 9> families{{
    {"NanumGothicCoding", nanum_gothic_coding},
    {"NanumGothic", nanum_gothic},
    {"NanumMyeongjo", nanum_myeongjo},
    {"DejaVu Sans", dejavu_sans},
    {"DejaVu Sans Mono", dejavu_sans_mono},
    {"DejaVu Serif", dejavu_serif},
    {"Liberation Sans", liberation_sans},
    {"Liberation Mono", liberation_mono},
    {"Liberation Serif", liberation_serif},
}};

// fontconfig's names for families are the same in any case.
bool same_family(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

const DebianFamily* family_named(std::string_view name) {
    for (const DebianFamily& family : families)
        if (same_family(family.name, name)) return &family;
    return nullptr;
}

// An OpenType weight (100..1000) on fontconfig's scale: straight lines between the named
// weights, rounded.
int weight_on_fontconfig_scale(int open_type) {
    struct Point {
        int open_type;
        int fontconfig;
    };
    constexpr Point named[] = {{0, 0},     {100, 0},   {200, 40},  {300, 50},  {350, 55},
                               {380, 75},  {400, 80},  {500, 100}, {600, 180}, {700, 200},
                               {800, 205}, {900, 210}, {1000, 215}};
    const int weight = std::clamp(open_type, 0, 1000);
    std::size_t upper = 1;
    while (weight > named[upper].open_type) ++upper;
    const Point low = named[upper - 1];
    const Point high = named[upper];
    const double on_scale = low.fontconfig + static_cast<double>(weight - low.open_type) *
                                                 (high.fontconfig - low.fontconfig) /
                                                 (high.open_type - low.open_type);
    return static_cast<int>(on_scale + 0.5);
}

}  // namespace

bool DebianFaces::knows(std::string_view family) {
    return family_named(family) != nullptr;
}

std::string DebianFaces::path(std::string_view file) {
    return std::string(truetype_folder).append(file);
}

bool DebianFaces::installed(std::string_view file) {
    const auto it = m_installed.find(file);
    if (it != m_installed.end()) return it->second;
    return m_installed.emplace(file, ::access(path(file).c_str(), R_OK) == 0).first->second;
}

std::optional<FaceFile> DebianFaces::find(std::string_view family, int weight, bool italic_wanted) {
    const DebianFamily* known = family_named(family);
    if (!known) return std::nullopt;
    // Slant counts before weight, as fontconfig ranks them.
    const int slant = italic_wanted ? italic : roman;
    const int wanted_weight = weight_on_fontconfig_scale(weight);
    const DebianFace* nearest = nullptr;
    std::pair<int, int> nearest_distance;
    for (const DebianFace& face : known->faces) {
        if (!installed(face.file)) continue;
        const std::pair distance{std::abs(face.slant - slant),
                                 std::abs(face.weight - wanted_weight)};
        if (!nearest || distance < nearest_distance) {
            nearest = &face;
            nearest_distance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    // As fontconfig reports the face, which decides what is synthesised: Debian's configuration
    // counts a roman face chosen for an italic request as oblique, and one no heavier than
    // medium chosen for a bold request as bold (its own synthetic faces, which only a program
    // that applies the matrix and the embolden flag it adds draws so).
    const bool bold_face =
        nearest->weight >= demibold || (nearest->weight <= medium && wanted_weight >= bold);
    const bool italic_face = nearest->slant != roman || italic_wanted;
    return FaceFile{path(nearest->file), 0, bold_face, italic_face};
}

}  // namespace platform::fonts
