#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string>

namespace platform::authoring {

enum class ImageLanguage { english, korean };

// Why no image was laid out, and whether the folder asked for was at fault (it exists and is not
// an empty folder) or the host refused a write.
struct LayoutFailure {
    std::string reason;
    bool folder_taken = false;
};

// Lays out a panel image that boots and checks clean, as the bundled panels are laid out:
// panel.toml with every default (code page 949 for a Korean one), empty_folders.txt naming the
// desktop folder, and below fs/ the shell Windows\explorer.exe, an empty desktop
// (Windows\Desktop, or Windows\바탕 화면 on a Korean panel), a program
// Flash Disk\Run\Run1\Panel.exe and a shortcut to it in Flash Disk\SHORTCUT, written as the
// launcher writes shortcuts. The folder is made where missing; one that exists must be an empty
// folder. Nothing is followed through a link below it, and after a failure what was made is
// removed again.
Result<void, LayoutFailure> lay_out_image(const std::filesystem::path& folder,
                                          ImageLanguage language);

// The profile lay_out_image writes: every key with the default of this build's factory panel,
// but the code page.
std::string image_profile(unsigned code_page);

}  // namespace platform::authoring
