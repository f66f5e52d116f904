#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fonts {

// An installed font file, and what it is.
struct FaceFile {
    std::string path;
    int index = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FaceFile&) const = default;
};

// Finds installed faces by family name.
class FaceLocator {
public:
    virtual ~FaceLocator() = default;

    // The installed face of this family closest to the weight (100..1000) and slant; nullopt
    // when no face of the family is installed (substitutes don't count).
    virtual std::optional<FaceFile> find(std::string_view family, int weight, bool italic) = 0;
};

// fontconfig finds the families the fonts module does not know, from a module of its own
// (platform/fonts/fontconfig/), loaded when the first such family is asked for: its start-up
// reads every configuration file it has.
inline constexpr char fontconfig_module[] = "vantrel_fontconfig.so";
using CreateFaceLocator = void(std::unique_ptr<FaceLocator>& locator);
inline constexpr char create_face_locator_entry[] = "vantrel_create_face_locator";

}  // namespace platform::fonts
