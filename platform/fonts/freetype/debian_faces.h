#pragma once

#include "platform/fonts/face_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::fonts {

// The faces of the families the face map names, opened straight from where Debian's font
// packages put them (fonts-nanum, fonts-nanum-coding, fonts-dejavu-core and -extra,
// fonts-liberation and fonts-liberation2), so that drawing text needs no fontconfig. A face
// is chosen as fontconfig chooses among the same files; which files are installed is looked up
// once, when a family is first asked for.
class DebianFaces {
public:
    // Whether the family is one of those; the others are fontconfig's to find.
    static bool knows(std::string_view family);

    // The installed face of a family it knows closest to the weight (100..1000) and slant;
    // nullopt when none of the family's files is installed, or for a family it does not know.
    std::optional<FaceFile> find(std::string_view family, int weight, bool italic);

private:
    static std::string path(std::string_view file);
    bool installed(std::string_view file);

    std::unordered_map<std::string_view, bool> m_installed;  // by file, in the table's text
};

}  // namespace platform::fonts
