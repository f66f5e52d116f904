#pragma once

#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::boot {

// The folders a panel's empty_folders.txt lists (one a line, '#' starting a comment), relative to
// the panel's folder, or why the list is wrong: one that is not a regular file of at most
// empty_folders_size_limit bytes, or a link to outside the panel's folder. No list is an empty
// one.
inline constexpr std::size_t empty_folders_size_limit = 64 * 1024;
Result<std::vector<std::filesystem::path>> listed_empty_folders(
    const std::filesystem::path& panel_folder);

// Whether path lies in folder or is the folder itself, links followed.
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder);

// Creates folder and the folders it lies in below top, following no link: a name on the way that
// is a link, or a file, is an error, so nothing is made outside top.
Result<void> create_folders_within(const std::filesystem::path& top,
                                   const std::filesystem::path& folder);

// $XDG_STATE_HOME/vantrel, else $HOME/.local/state/vantrel; empty when neither is set.
std::filesystem::path user_state_folder();

// The panels that ship with the program, one folder each (panel.toml and its root fs/): the first
// of install::panels_folders() that is a folder, else the installation's.
std::filesystem::path bundled_panels_folder();

// Whether the bundle has a panel of that name (a folder holding panel.toml).
bool is_bundled_panel(const std::filesystem::path& bundle_folder, std::string_view name);

// A bundled panel ready to boot. The first call copies <bundle_folder>/<name> to
// <state_folder>/panels/<name>, so that what the panel writes never lands in the sources; later
// calls reuse that copy. The copy's profile, or why it could not be prepared.
Result<std::filesystem::path> prepare_bundled_panel(std::string_view name,
                                                    const std::filesystem::path& bundle_folder,
                                                    const std::filesystem::path& state_folder);

}  // namespace platform::boot
