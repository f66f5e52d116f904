#pragma once

#include "platform/check/report.h"

#include <windef.h>

#include <cstddef>
#include <filesystem>

namespace platform::check {

// The longest panel path the launcher can open: its path buffers hold MAX_PATH characters, the
// terminator among them. Nothing deeper is ever reached on a panel, so no walk goes further.
inline constexpr std::size_t max_panel_path = MAX_PATH - 1;

// Past that many, unreadable entries are counted and not named.
inline constexpr std::size_t named_unreadable_limit = 20;

// Walks the image on the host, as far as a panel path reaches, and adds to the report a warning
// for each entry the checking user cannot read (the boot, run as that user, cannot either) and
// one where the image holds entries deeper than a panel path can name. The walk follows no link,
// stays on the root's mount as the panel's storage does, opens only folders, only to list them,
// and keeps one path and one open folder a level, so a deep image costs no more than one that
// ends where the panel's paths end.
void explain_image(const std::filesystem::path& root, PanelReport& report);

}  // namespace platform::check
