/*
 * Prepares new files aside and gives them their final name last. Temporary::create opens the file,
 * without a name where that works, describe_as sets its attribute word and times, and place links
 * or renames it to the name wanted; since place closes the file, describe_as has to come before
 * it. remove_temporaries deletes leftovers that is_temporary knows by name. A FaultPlan can make a
 * step fail before it touches the host.
 */
#include "platform/storage/host/temporary_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <memory>

namespace platform::storage::host {
namespace {

// Gives an unnamed file a name. Through the descriptor itself where the host lets this process
// (it takes CAP_DAC_READ_SEARCH), which spares the kernel the walk of the descriptor's link;
// through the link otherwise, from the first refusal on.
int link_unnamed(int fd, int folder, const char* name) {
    // Shared by all threads; relaxed order is enough because the flag only picks a route and
    // guards no other data. A stale false costs one more failed linkat.
    static std::atomic<bool> through_link{false};
    if (!through_link.load(std::memory_order_relaxed)) {
        if (linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
        // ENOENT is also what a folder gone meanwhile gives: only a link that works settles it.
        if (errno != ENOENT) return errno;
    }
    if (linkat(AT_FDCWD, fd_link(fd).c_str(), folder, name, AT_SYMLINK_FOLLOW) != 0) return errno;
    through_link.store(true, std::memory_order_relaxed);
    return 0;
}

}  // namespace

std::optional<Mount> mount_of(int fd) {
    struct statx status {};
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0) {
        return std::nullopt;
    }
    Mount mount{makedev(status.stx_dev_major, status.stx_dev_minor), std::nullopt};
    // The mask tells whether the kernel filled in the mount id, which sets apart a bind mount on
    // the same device; otherwise the id stays empty.
    if ((status.stx_mask & STATX_MNT_ID) != 0) mount.id = status.stx_mnt_id;
    return mount;
}

// Depth counts the levels still to enter: 0 cleans this folder alone, 1 its direct subfolders too.
// A folder that cannot be opened or lies on another mount is skipped in silence.
void remove_temporaries(int folder, const Mount& mount, int depth) {
    // Opened anew because the recursion passes O_PATH descriptors, which cannot be read.
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(fd));
    if (!directory) {
        ::close(fd);
        return;
    }
    // Judged on the folder opened, not on a name that could be another by now.
    if (mount_of(fd) != mount) return;
    while (const dirent* item = readdir(directory.get())) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        unsigned char kind = item->d_type;
        if (kind == DT_UNKNOWN) {
            struct stat status {};
            if (fstatat(fd, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            kind = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (kind == DT_REG && is_temporary(name)) {
            unlinkat(fd, item->d_name, 0);
        } else if (kind == DT_DIR && depth > 0) {
            // A name swapped for a link since it was read fails to open here instead of leading
            // the clean-up elsewhere.
            const Descriptor child(
                openat(fd, item->d_name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.valid()) remove_temporaries(child.get(), mount, depth - 1);
        }
    }
}

Result<Temporary, int> Temporary::create(int folder, mode_t mode, bool replacing, FaultPlan* plan) {
    if (const int error = struck(plan, StoreCall::create); error != 0) return error;
    // A replacing file starts out named, since linkat cannot take over an existing name but a
    // rename can.
    if (!replacing) {
        Descriptor fd(openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd.valid()) return Temporary(folder, {}, std::move(fd), plan);
        // After these errors a named file is tried instead; others, such as EACCES, end the call.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            return errno;
        }
    }
    std::string name;
    Descriptor fd;
    if (const int error = make_named(folder, mode, name, fd); error != 0) return error;
    return Temporary(folder, std::move(name), std::move(fd), plan);
}

int Temporary::describe_as(std::optional<DWORD> word, const timespec& written) {
    if (const int error = struck(m_plan, StoreCall::metadata); error != 0) return error;
    if (word) {
        const std::array<unsigned char, 4> bytes = word_bytes(*word);
        if (fsetxattr(m_fd.get(), attribute_name, bytes.data(), bytes.size(), 0) != 0) {
            return errno;
        }
    }
    // Accessed now; as new as what it copies.
    const timespec stamps[2] = {{.tv_sec = 0, .tv_nsec = UTIME_NOW}, written};
    // A later write would move the modification time again, so this belongs after the last one.
    return futimens(m_fd.get(), stamps) == 0 ? 0 : errno;
}

int Temporary::place(int folder, const std::string& name, bool replacing) {
    if (m_name.empty() && !replacing) {
        if (const int error = struck(m_plan, StoreCall::rename); error != 0) return error;
        if (const int error = link_unnamed(m_fd.get(), folder, name.c_str()); error != 0) {
            return error;
        }
        // Written in full, or the name goes again.
        if (const int error = close(); error != 0) {
            unlinkat(folder, name.c_str(), 0);
            return error;
        }
        return 0;
    }
    if (m_name.empty()) {
        // An unnamed file that is to replace one takes a name of its own first.
        std::string named;
        for (;;) {
            named = next_name();
            const int error = link_unnamed(m_fd.get(), m_folder, named.c_str());
            if (error == 0) break;
            if (error != EEXIST) return error;
        }
        m_name = std::move(named);
    }
    // Closed before the rename, so that a write error reported only now leaves the target as it
    // was.
    if (const int error = close(); error != 0) return error;
    if (const int error = struck(m_plan, StoreCall::rename); error != 0) return error;
    if (renameat2(m_folder, m_name.c_str(), folder, name.c_str(),
                  replacing ? 0 : RENAME_NOREPLACE) != 0) {
        return errno;
    }
    m_name.clear();
    return 0;
}

std::string Temporary::next_name() {
    static std::uint64_t sequence = [] {
        std::uint64_t seed = 0;
        // A random start makes a clash with names from another run unlikely; while the kernel has
        // no random bytes ready, the process id serves instead of waiting.
        if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed) seed = getpid();
        return seed;
    }();
    // Sixteen digits and the closing zero: a sequence of 255 gives 00000000000000ff after the
    // prefix.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(sequence++));
    return std::string(temporary_prefix) + hex.data();
}

int Temporary::make_named(int folder, mode_t mode, std::string& name, Descriptor& fd) {
    for (;;) {
        name = next_name();
        fd = Descriptor(
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.valid()) return 0;
        // O_EXCL turns a name already there into EEXIST, and the next number is tried.
        if (errno != EEXIST) return errno;
    }
}

}  // namespace platform::storage::host
