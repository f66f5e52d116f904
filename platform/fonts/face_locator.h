#pragma once

#include "platform/fonts/library_handles.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::fonts {

// A font file fontconfig chose, and what it is.
struct FaceFile {
    std::string path;
    int index = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FaceFile&) const = default;
};

// Finds installed faces with fontconfig, using a configuration of its own.
class FaceLocator {
public:
    FaceLocator();

    bool ready() const { return m_config != nullptr; }
    // The installed face of this family closest to the weight (100..900) and slant; nullopt
    // when no face of the family is installed (fontconfig's substitutes don't count).
    std::optional<FaceFile> find(std::string_view family, int weight, bool italic) const;

private:
    FcConfigHandle m_config;
};

}  // namespace platform::fonts
