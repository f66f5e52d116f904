#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::runner {

// The copied panel's profile, or why it could not be prepared.
struct BundledPanelResult {
    std::optional<std::filesystem::path> profile_file;
    std::string error;
};

// $XDG_STATE_HOME/vantrel, else $HOME/.local/state/vantrel; empty when neither is set.
std::filesystem::path user_state_folder();

// The panels that ship with the sources, one folder each (panel.toml and its root fs/).
std::filesystem::path bundled_panels_folder();

// The panel booted when no profile is given. The first call copies <bundle_folder>/default to
// <state_folder>/panels/default, so that what the panel writes never lands in the sources; later
// calls reuse that copy. The copy also creates the folders listed in the bundle's
// empty_folders.txt (git keeps no empty folders). Returns the copy's panel.toml.
BundledPanelResult prepare_default_panel(const std::filesystem::path& bundle_folder,
                                         const std::filesystem::path& state_folder);

}  // namespace platform::runner
