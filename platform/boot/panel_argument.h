#pragma once

#include "platform/panel/profile.h"
#include "platform/result.h"

#include <filesystem>
#include <string>

namespace platform::boot {

// The panel a PANEL argument names and how it boots.
struct PanelSource {
    Profile profile;
    std::filesystem::path profile_file;  // empty for a bare root
    std::filesystem::path panel_folder;  // where empty_folders.txt would be; empty for a bare root
    std::string bundled;                 // the bundled panel's name when it is one of the bundle's
    bool found_in_image = false;         // the profile is the panel.toml of the folder named
};

// A profile file, a bundled panel's name, a folder holding panel.toml (that profile), or any
// other folder: a panel's root, such as a copy of a device's storage, booted with the default
// settings. A profile inside the bundle, named by its path, is the bundled panel. Or why the
// panel cannot be read.
Result<PanelSource> panel_source(const std::string& argument);

}  // namespace platform::boot
