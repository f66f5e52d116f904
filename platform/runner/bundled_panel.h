#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runner {

// The folders a panel's empty_folders.txt lists (one a line, '#' starting a comment), relative to
// the panel's folder, or why the list is wrong. No list is an empty one.
Result<std::vector<std::filesystem::path>> listed_empty_folders(
    const std::filesystem::path& panel_folder);

// $XDG_STATE_HOME/vantrel, else $HOME/.local/state/vantrel; empty when neither is set.
std::filesystem::path user_state_folder();

// The panels that ship with the program, one folder each (panel.toml and its root fs/): an
// installed program's own, else the sources'.
std::filesystem::path bundled_panels_folder();

// Whether the bundle has a panel of that name (a folder holding panel.toml).
bool is_bundled_panel(const std::filesystem::path& bundle_folder, std::string_view name);

// A bundled panel ready to boot. The first call copies <bundle_folder>/<name> to
// <state_folder>/panels/<name>, so that what the panel writes never lands in the sources; later
// calls reuse that copy. The copy's profile, or why it could not be prepared.
Result<std::filesystem::path> prepare_bundled_panel(std::string_view name,
                                                    const std::filesystem::path& bundle_folder,
                                                    const std::filesystem::path& state_folder);

}  // namespace platform::runner
