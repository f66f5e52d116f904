#pragma once

#include "platform/storage/descriptor.h"

namespace platform::storage::host {

// Tells whether any watched host folder was moved or removed, from the kernel's own account of
// each change (inotify), so that a folder already found need not be looked up again on every
// request. Trusted only on file systems whose every change passes through this kernel: on a
// network file system another machine's renames would go unseen.
class FolderWatch {
public:
    // Tells nothing: every folder is to be looked up again.
    FolderWatch() = default;
    // Active when the root's file system is one such and the host grants an inotify instance.
    explicit FolderWatch(int root);

    bool active() const { return m_fd.valid(); }

    // Starts watching a folder, which must lie on the root's file system; whether it is watched.
    bool watch(int folder);

    // Reads what happened since the last call. True when a folder was moved, removed or put in
    // another's place anywhere watched, or the kernel lost count: any folder found before may
    // now stand for another path.
    bool folders_moved();

private:
    Descriptor m_fd;
};

}  // namespace platform::storage::host
