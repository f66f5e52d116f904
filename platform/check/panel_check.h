#pragma once

#include "platform/check/report.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::check {

struct CheckSettings {
    bool setup = false;  // boot once more with "-DEV"
    // Where each panel's screen after its automatic boot is written, when pictures are asked for.
    std::optional<std::filesystem::path> screenshot_folder;
};

// The picture of the panel at that place in the list given, named after it.
std::filesystem::path screenshot_file(const std::filesystem::path& folder, std::size_t index,
                                      const std::string& argument);

// Boots the panel the argument names (a profile file, a bundled panel's name, a folder with
// panel.toml, or a panel's root folder) on an overlay of its image, each boot on a fresh one, and
// reports what the launcher did and what is wrong with the image. The image itself is only read.
PanelReport check_panel(const std::string& argument, const CheckSettings& settings,
                        std::size_t index = 0);

}  // namespace platform::check
