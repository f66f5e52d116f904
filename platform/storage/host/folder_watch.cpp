#include "platform/storage/host/folder_watch.h"

#include "platform/storage/host/host_names.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform::storage::host {
namespace {

// File systems that live on this machine alone.
bool changes_pass_here(int folder) {
    struct statfs about {};
    if (fstatfs(folder, &about) != 0) return false;
    switch (static_cast<unsigned long>(about.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

// A folder's name can only be taken once the folder it named went, which was told; a name made
// needs no event. None of these asks the kernel to mark the watched folders' entries, which a
// large folder would pay for on every change.
constexpr std::uint32_t watched_events =
    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

constexpr std::uint32_t gone_itself = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

FolderWatch::FolderWatch(int root) {
    if (!changes_pass_here(root)) return;
    m_fd = Descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (m_fd.valid()) m_woken = WakeRing(m_fd.get());
}

bool FolderWatch::watch(int folder) {
    return active() && inotify_add_watch(m_fd.get(), fd_link(folder).c_str(), watched_events) >= 0;
}

bool FolderWatch::watch_attributes(int folder) {
    return active() && inotify_add_watch(m_fd.get(), fd_link(folder).c_str(),
                                         watched_events | IN_ATTRIB | IN_MASK_ADD) >= 0;
}

bool FolderWatch::folders_moved() {
    // Taken before the read, so that an event after it is told by the next wake.
    if (!m_woken.woken()) return false;
    ++m_wakes;
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool moved = false;
    for (;;) {
        const ssize_t length = read(m_fd.get(), buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) return moved;
        // A watch that cannot be read tells nothing: every folder is to be looked up again.
        if (length <= 0) return true;
        // Room left for one more event of any name: the queue was read to its end.
        const bool all_read =
            static_cast<std::size_t>(length) + sizeof(inotify_event) + NAME_MAX + 1 <=
            buffer.size();
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            // A file's name or attributes changing moves no folder; the kernel losing count may
            // have. A folder's attributes changing counts as a move.
            if ((event.mask & (IN_Q_OVERFLOW | gone_itself | IN_ISDIR)) != 0) moved = true;
        }
        if (all_read) return moved;
    }
}

}  // namespace platform::storage::host
