#pragma once

#include "platform/result.h"
#include "platform/runner/panel_argument.h"

#include <filesystem>
#include <string>

namespace platform::runner::check {

// Copies the panel image at image into target, which must not exist: folders, files with their
// mode, times and attribute words, and links as links (never followed). Devices, pipes and
// sockets are left out, and nothing of the image is ever opened for writing. Or why the copy is
// not complete.
Result<void> make_scratch_copy(const std::filesystem::path& image,
                               const std::filesystem::path& target);

// A scratch folder that goes with its owner, whatever the copy's folders allow. Its name tells
// the process that made it, so that one left by a process killed can be told and removed.
class ScratchFolder {
public:
    // A fresh name under parent, one this process has not used.
    explicit ScratchFolder(const std::filesystem::path& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Removes the scratch folders under parent that processes of this user left when they were
// killed: the processes named by their names are gone.
void remove_abandoned_scratch_folders(const std::filesystem::path& parent);

// Copies the panel's root into the scratch folder's path, with the folders its empty_folders.txt
// lists that lie inside the root; or why the copy is not complete.
Result<void> copy_panel(const runner::PanelSource& source, const ScratchFolder& scratch);

}  // namespace platform::runner::check
