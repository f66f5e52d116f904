#pragma once

#include "platform/devices/config_driver.h"
#include "platform/devices/reset_driver.h"
#include "platform/gdi/display_settings.h"
#include "platform/shell/shell_settings.h"

#include <filesystem>

namespace platform {

// Everything that describes one simulated panel, each subsystem's settings gathered. A
// default-constructed profile is the factory panel of this build (identity filled in by
// default_profile()).
struct Profile {
    std::filesystem::path root;  // host folder of "\"; empty for an in-memory panel
    unsigned code_page = 1252;
    devices::ConfigDriverSettings icf;
    devices::ResetDriverSettings htm;
    shell::ShellSettings shell;
    gdi::DisplaySettings display;
};

// A profile with every default, the configuration driver reporting the build's identity.
Profile default_profile();

}  // namespace platform
