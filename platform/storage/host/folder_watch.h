#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/host/wake_ring.h"

#include <cstdint>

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
    // Also tells of the attributes of a watched folder and of its entries changed, as a folder
    // moved: a folder kept is then found again, and what was known of it is read again.
    bool watch_attributes(int folder);

    // Reads what happened since the last call. True when a folder was moved, removed or put in
    // another's place anywhere watched, or the kernel lost count: any folder found before may
    // now stand for another path. Asks the host only when the ring tells of a wake.
    bool folders_moved();

    // How many looks found the kernel had something to tell, changes of files' names among it:
    // while the count stays, every name in a watched folder names the file it named.
    std::uint64_t wakes() const { return m_wakes; }

private:
    Descriptor m_fd;
    std::uint64_t m_wakes = 0;
    WakeRing m_woken;  // of m_fd, declared after it to go first
};

}  // namespace platform::storage::host
