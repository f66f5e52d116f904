#include "platform/storage/host/root_lock.h"

#include "platform/storage/host/host_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace platform::storage::host {
namespace {

// Past that many folders above the root the rest go unheld: each holds a descriptor.
constexpr int max_folders_above = 256;

// 0, or the errno of a lock not taken at once: EWOULDBLOCK when another holds it.
int lock_now(int fd, int operation) {
    while (flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

std::string path_of(int fd, const std::string& otherwise) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink(fd_link(fd), error);
    return error ? otherwise : path.string();
}

}  // namespace

Result<RootLock, std::string> RootLock::take(int root, const std::filesystem::path& shown,
                                             Access access) {
    RootLock lock;
    const bool writing = access == Access::read_write;
    // A folder that cannot be locked (a file system without flock on folders) is used as before
    // there were locks; only the clean-up at open, which needs the root alone, is left out.
    if (Descriptor own(openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); own.valid()) {
        const int error = lock_now(own.get(), writing ? LOCK_EX : LOCK_SH);
        if (error == EWOULDBLOCK) {
            return "the panel " + shown.string() +
                   (writing ? " is in use by another run, or a panel inside it is"
                            : " is in use by a run that changes it");
        }
        lock.m_exclusive = writing && error == 0;
        if (error == 0) lock.m_held.push_back(std::move(own));
    }

    // Up through "..": the folders as they stand above the root, whatever path named it.
    struct stat below {};
    if (fstat(root, &below) != 0) return lock;
    Descriptor step;
    int at = root;
    for (int up = 0; up < max_folders_above; ++up) {
        Descriptor parent(openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status {};
        if (!parent.valid() || fstat(parent.get(), &status) != 0) break;
        // "/" (or the process's own root) is its own parent.
        if (status.st_dev == below.st_dev && status.st_ino == below.st_ino) break;
        if (Descriptor held(openat(parent.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            held.valid()) {
            const int error = lock_now(held.get(), LOCK_SH);
            if (error == EWOULDBLOCK) {
                return "the panel " + shown.string() + " lies inside " +
                       path_of(held.get(), "a folder above it") + ", a panel in use by another run";
            }
            if (error == 0) lock.m_held.push_back(std::move(held));
        }
        below = status;
        step = std::move(parent);
        at = step.get();
    }
    return lock;
}

}  // namespace platform::storage::host
