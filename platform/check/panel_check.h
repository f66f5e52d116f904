#pragma once

#include "platform/check/report.h"

#include <filesystem>
#include <string>

namespace platform::check {

struct CheckSettings {
    bool setup = false;                    // boot once more with "-DEV"
    std::filesystem::path scratch_folder;  // where the scratch copies are made, one at a time
};

// Boots the panel the argument names (a profile file, a bundled panel's name, a folder with
// panel.toml, or a panel's root folder) on a scratch copy of its image and reports what the
// launcher did and what is wrong with the image. The image itself is only read.
PanelReport check_panel(const std::string& argument, const CheckSettings& settings);

}  // namespace platform::check
