#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// The configuration driver "ICF1:" as the panel's board support would answer.
struct ConfigDriverSettings {
    bool present = true;
    std::uint32_t start_mode = 0;
    std::string identity;  // UTF-8; the build's expected identity unless the profile says otherwise
    bool refuse_start_mode = false;
    bool refuse_identity = false;
};

// The reset driver "HTM1:".
struct ResetDriverSettings {
    bool present = true;
    bool refuse_setup = false;
    bool refuse_map = false;
    bool leave_word_unmapped = false;  // answers the map request but maps nothing
};

struct ShellSettings {
    bool run_host_programs = false;
};

// The panel's screen.
struct DisplaySettings {
    int width = 800;
    int height = 480;
    int bits_per_pixel = 16;  // 16 (RGB 565) or 32
};

// Everything that describes one simulated panel. A default-constructed profile is the
// factory panel of this build (identity filled in by default_profile()).
struct Profile {
    std::filesystem::path root;  // host folder of "\"; empty for an in-memory panel
    unsigned code_page = 1252;
    ConfigDriverSettings icf;
    ResetDriverSettings htm;
    ShellSettings shell;
    DisplaySettings display;
};

// A profile with every default, the configuration driver reporting the build's identity.
Profile default_profile();

}  // namespace platform
