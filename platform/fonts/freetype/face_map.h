#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::fonts {

// The host font families that stand in for a face name the panel's programs ask for, best
// first, as fontconfig family names. Unknown names are tried as they are first, then the
// default face; a name of question marks only gets the default face alone. Every list ends
// with the faces that cover Hangul and Latin, which are the fallbacks for characters the
// chosen face lacks.
std::vector<std::string> families_for(std::u16string_view face_name);

}  // namespace platform::fonts
