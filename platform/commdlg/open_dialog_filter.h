#pragma once

#include "platform/commdlg/open_dialog.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform::commdlg {

// A dialog's filter list as the program hands it over: pairs of NUL-terminated texts, a
// description and its patterns, up to an empty text. room, when the platform knows where the
// program's buffer ends, is how many characters it holds from list on; a list that reaches its
// end before the empty text is a Fault (read_past_end), where the device would read on into
// whatever follows.
std::vector<FileFilter> read_filter_list(const char16_t* list, std::optional<std::size_t> room);

}  // namespace platform::commdlg
