#include "platform/storage/host/host_storage.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::storage {
namespace {

constexpr const char* attribute_name = "user.ce.attributes";
// Folders whose name index is kept, folders kept open, and entries whose word is known; past
// that a cache starts afresh. Kept folders hold a descriptor each.
constexpr std::size_t index_limit = 256;
constexpr std::size_t folder_limit = 64;
constexpr std::size_t word_limit = 65536;
// How deep the search for temporaries left behind goes.
constexpr int max_folder_depth = 64;

// getxattrat, newer than the C library's headers; one number on every architecture but Alpha.
#if defined(SYS_getxattrat)
constexpr long getxattrat_call = SYS_getxattrat;
#elif defined(__alpha__)
constexpr long getxattrat_call = -1;
#else
constexpr long getxattrat_call = 464;
#endif

struct XattrArgs {
    std::uint64_t value = 0;
    std::uint32_t size = 0;
    std::uint32_t flags = 0;
};

Error from_errno(int error) {
    switch (error) {
        case 0:
            return Error::none;
        case ENOENT:
            return Error::file_not_found;
        case ENOTDIR:
        case ELOOP:
            return Error::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EXDEV:
            return Error::access_denied;
        case EEXIST:
            return Error::already_exists;
        case ENOTEMPTY:
            return Error::folder_not_empty;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Error::disk_full;
        case EROFS:
            return Error::write_protect;
        case ENAMETOOLONG:
            return Error::name_too_long;
        case EMFILE:
        case ENFILE:
            return Error::too_many_open_files;
        case ENOMEM:
            return Error::not_enough_memory;
        case EBUSY:
        case ETXTBSY:
            return Error::sharing_violation;
        case ENOTSUP:
            return Error::not_supported;
        default:
            return Error::general_failure;
    }
}

// The host's error for a failure that a fault plan puts in a call's place.
int errno_of(Error error) {
    return error == Error::disk_full ? ENOSPC : EIO;
}

// 0 when the call may be made, else the errno it fails with.
int struck(FaultPlan* plan, StoreCall call) {
    if (plan == nullptr) return 0;
    const Error error = plan->next(call);
    return error == Error::none ? 0 : errno_of(error);
}

// Closes a file written to; 0, or the errno of a close that failed or that the plan fails. The
// descriptor is closed either way.
int close_written(Descriptor& fd, FaultPlan* plan) {
    const int error = struck(plan, StoreCall::close);
    const int closed = fd.close();
    return error != 0 ? error : closed;
}

// A folder missing on the way makes the path missing, not the file.
Error path_error(int error) {
    return error == ENOENT ? Error::path_not_found : from_errno(error);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + '/' + name;
}

// Descriptors are reopened and their attributes reached through the process's own fd links.
std::string fd_link(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t modified_ns(const struct stat& status) {
    return nanoseconds(status.st_mtim);
}

// The status of a name, as fstatat gives it for the same flags, and its birth in nanoseconds
// since 1970, or -1 where the file system keeps none: one statx tells both.
bool read_status(int fd, const char* name, int flags, struct stat& status, std::int64_t& birth) {
    struct statx read {};
    if (statx(fd, name, flags | AT_STATX_DONT_SYNC, STATX_BASIC_STATS | STATX_BTIME, &read) != 0) {
        return false;
    }
    const auto time = [](const statx_timestamp& stamp) {
        return timespec{.tv_sec = stamp.tv_sec, .tv_nsec = stamp.tv_nsec};
    };
    status = {};
    status.st_dev = makedev(read.stx_dev_major, read.stx_dev_minor);
    status.st_ino = read.stx_ino;
    status.st_mode = read.stx_mode;
    status.st_nlink = read.stx_nlink;
    status.st_uid = read.stx_uid;
    status.st_gid = read.stx_gid;
    status.st_rdev = makedev(read.stx_rdev_major, read.stx_rdev_minor);
    status.st_size = static_cast<off_t>(read.stx_size);
    status.st_blksize = read.stx_blksize;
    status.st_blocks = static_cast<blkcnt_t>(read.stx_blocks);
    status.st_atim = time(read.stx_atime);
    status.st_mtim = time(read.stx_mtime);
    status.st_ctim = time(read.stx_ctime);
    birth = (read.stx_mask & STATX_BTIME) != 0 ? nanoseconds(time(read.stx_btime)) : -1;
    return true;
}

// Without a birth the earlier of the change and modification times is the nearest the host tells.
FileTimes times_of(const struct stat& status, std::int64_t birth) {
    const std::int64_t created =
        birth >= 0 ? birth : std::min(nanoseconds(status.st_ctim), nanoseconds(status.st_mtim));
    return {clock::file_time_from_unix(created),
            clock::file_time_from_unix(nanoseconds(status.st_atim)),
            clock::file_time_from_unix(modified_ns(status))};
}

// Most names are ASCII, which is the same in UTF-8 and UTF-16 unit for unit.
template <class Unit>
bool is_ascii(std::basic_string_view<Unit> text) {
    return std::all_of(text.begin(), text.end(), [](Unit unit) {
        return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80;
    });
}

// The panel's name for a host name, when the panel can name it at all.
std::optional<std::u16string> panel_name(const std::string& host_name) {
    std::u16string name;
    if (is_ascii(std::string_view(host_name))) {
        name.assign(host_name.begin(), host_name.end());
    } else {
        name = text::from_utf8(host_name);
        if (text::to_utf8(name) != host_name) return std::nullopt;
    }
    if (!is_valid_name(name)) return std::nullopt;
    return name;
}

// The index key of a host name the panel can name.
std::optional<std::u16string> folded_name(const std::string& host_name) {
    std::optional<std::u16string> name;
    if (is_ascii(std::string_view(host_name))) {
        name.emplace(host_name.size(), u'\0');
        std::transform(host_name.begin(), host_name.end(), name->begin(),
                       [](char unit) { return text::to_lower(static_cast<char16_t>(unit)); });
        // Lower-casing moves no ASCII unit into or out of what a name may hold.
        if (!is_valid_name(*name)) name.reset();
    } else if ((name = panel_name(host_name))) {
        text::make_lower(*name);
    }
    return name;
}

std::string host_name(std::u16string_view panel_name) {
    if (!is_ascii(panel_name)) return text::to_utf8(panel_name);
    std::string name(panel_name.size(), '\0');
    std::transform(panel_name.begin(), panel_name.end(), name.begin(),
                   [](char16_t unit) { return static_cast<char>(unit); });
    return name;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// The names of a folder in byte order.
Result<std::vector<std::string>, int> read_names(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(fd));
    if (!directory) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* item = readdir(directory.get());
        if (item == nullptr) break;
        const std::string_view name = item->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) return errno;
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<DWORD> word_of(const std::array<unsigned char, 4>& bytes, ssize_t length) {
    if (length != static_cast<ssize_t>(bytes.size())) return std::nullopt;
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
}

// A word as its extended attribute stores it, little-endian.
std::array<unsigned char, 4> word_bytes(DWORD word) {
    return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
}

// The descriptor may be an O_PATH one, which takes no f*xattr calls.
int store_word(int fd, DWORD word) {
    const std::array<unsigned char, 4> bytes = word_bytes(word);
    return setxattr(fd_link(fd).c_str(), attribute_name, bytes.data(), bytes.size(), 0) == 0
               ? 0
               : errno;
}

DWORD attributes_of(const struct stat& status, std::optional<DWORD> stored) {
    if (S_ISDIR(status.st_mode)) {
        return stored ? reported_attributes(*stored | FILE_ATTRIBUTE_DIRECTORY)
                      : FILE_ATTRIBUTE_DIRECTORY;
    }
    if (stored) return *stored & ~FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | ((status.st_mode & S_IWUSR) != 0 ? 0 : FILE_ATTRIBUTE_READONLY);
}

bool same_file(const struct stat& left, const struct stat& right) {
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

// Host programs can only write what the attribute word allows.
int match_read_only(int fd, const struct stat& status, bool read_only) {
    const mode_t mode = read_only ? status.st_mode & ~mode_t{0222} : status.st_mode | S_IWUSR;
    if ((mode & 07777) == (status.st_mode & 07777)) return 0;
    return chmod(fd_link(fd).c_str(), mode & 07777) == 0 ? 0 : errno;
}

class HostContent final : public FileContent {
public:
    HostContent(Descriptor fd, std::shared_ptr<FaultPlan> faults)
        : m_fd(std::move(fd)), m_faults(std::move(faults)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t count = pread(m_fd.get(), into.data() + done, into.size() - done,
                                        static_cast<off_t>(offset + done));
            if (count == 0) break;
            if (count < 0) {
                if (errno == EINTR) continue;
                return {done, from_errno(errno)};
            }
            done += static_cast<std::size_t>(count);
        }
        return {done, Error::none};
    }

    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (const int error = struck(m_faults.get(), StoreCall::write); error != 0) {
                return {done, from_errno(error)};
            }
            const ssize_t count = pwrite(m_fd.get(), bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
            if (count < 0) {
                if (errno == EINTR) continue;
                return {done, from_errno(errno)};
            }
            done += static_cast<std::size_t>(count);
        }
        return {done, Error::none};
    }

    Result<std::uint64_t> size() const override {
        struct stat status {};
        if (fstat(m_fd.get(), &status) != 0) return from_errno(errno);
        return static_cast<std::uint64_t>(status.st_size);
    }

    Error resize(std::uint64_t size) override {
        if (const int error = struck(m_faults.get(), StoreCall::write); error != 0) {
            return from_errno(error);
        }
        return ftruncate(m_fd.get(), static_cast<off_t>(size)) == 0 ? Error::none
                                                                    : from_errno(errno);
    }

    Result<FileTimes> times() const override {
        struct stat status {};
        std::int64_t birth = -1;
        if (!read_status(m_fd.get(), "", AT_EMPTY_PATH, status, birth)) return from_errno(errno);
        return times_of(status, birth);
    }

    Error finish() override { return from_errno(close_written(m_fd, m_faults.get())); }

private:
    Descriptor m_fd;
    std::shared_ptr<FaultPlan> m_faults;
};

// Copies length bytes at offset from one file to the same place in another: inside the kernel
// where it can. A file that shrank meanwhile ends early.
int copy_range(int from, int to, std::uint64_t offset, std::uint64_t length, FaultPlan* plan) {
    const std::uint64_t end = offset + length;
    bool in_kernel = true;
    std::array<std::byte, 64 * 1024> buffer;
    while (offset < end) {
        if (const int error = struck(plan, StoreCall::write); error != 0) return error;
        if (in_kernel) {
            auto in = static_cast<off_t>(offset);
            auto out = static_cast<off_t>(offset);
            const ssize_t count = copy_file_range(from, &in, to, &out, end - offset, 0);
            if (count > 0) {
                offset += static_cast<std::uint64_t>(count);
                continue;
            }
            if (count == 0) return 0;
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                return errno;
            }
            in_kernel = false;
        }
        const ssize_t count =
            pread(from, buffer.data(), std::min<std::uint64_t>(buffer.size(), end - offset),
                  static_cast<off_t>(offset));
        if (count == 0) return 0;
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = pwrite(to, buffer.data() + written, count - written,
                                        static_cast<off_t>(offset) + written);
            if (step < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            written += step;
        }
        offset += static_cast<std::uint64_t>(count);
    }
    return 0;
}

// Copies a file of the given status from its start into an empty one, keeping its holes: only
// the ranges that hold data are copied, and the length is set at the end.
int copy_bytes(int from, int to, const struct stat& status, FaultPlan* plan) {
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // Blocks for every byte: no hole to look for.
    if (static_cast<std::uint64_t>(status.st_blocks) * 512 >= size) {
        return copy_range(from, to, 0, size, plan);
    }
    std::uint64_t offset = 0;
    while (offset < size) {
        const off_t data = lseek(from, static_cast<off_t>(offset), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole is left
            // The file system cannot tell: copy all of it.
            if (errno == EINVAL || errno == EOPNOTSUPP) return copy_range(from, to, 0, size, plan);
            return errno;
        }
        const off_t hole = lseek(from, data, SEEK_HOLE);
        if (hole < 0) return errno;
        const std::uint64_t stop = std::min<std::uint64_t>(static_cast<std::uint64_t>(hole), size);
        if (static_cast<std::uint64_t>(data) >= stop) break;
        if (const int error = copy_range(from, to, data, stop - data, plan); error != 0) {
            return error;
        }
        offset = stop;
    }
    if (const int error = struck(plan, StoreCall::write); error != 0) return error;
    return ftruncate(to, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// Whether two files hold the same bytes up to size; a read that fails tells they differ.
bool same_bytes(int left, int right, std::uint64_t size) {
    std::array<std::byte, 16 * 1024> left_bytes;
    std::array<std::byte, 16 * 1024> right_bytes;
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t count = std::min<std::uint64_t>(left_bytes.size(), size - offset);
        const auto at = static_cast<off_t>(offset);
        if (pread(left, left_bytes.data(), count, at) != static_cast<ssize_t>(count) ||
            pread(right, right_bytes.data(), count, at) != static_cast<ssize_t>(count) ||
            std::memcmp(left_bytes.data(), right_bytes.data(), count) != 0) {
            return false;
        }
        offset += count;
    }
    return true;
}

// Names of files being made: the ':' keeps every panel from naming, listing or replacing them.
constexpr std::string_view temporary_prefix = ".vantrel:";

bool is_temporary(std::string_view name) {
    return name.starts_with(temporary_prefix);
}

// A file being made in the folder whose entry it is to become, so that the entry changes in one
// step, when the file is complete. A file for a new name has no name at all while it is made, so
// nothing of it outlasts a run cut short; one to replace a file, or one on a host that cannot
// make unnamed files, has a temporary name, and goes again unless put in place.
class Temporary {
public:
    static Result<Temporary, int> create(int folder, mode_t mode, bool replacing, FaultPlan* plan) {
        if (const int error = struck(plan, StoreCall::create); error != 0) return error;
        if (!replacing) {
            Descriptor fd(openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd.valid()) return Temporary(folder, {}, std::move(fd), plan);
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
                return errno;
            }
        }
        std::string name;
        Descriptor fd;
        if (const int error = make_named(folder, mode, name, fd); error != 0) return error;
        return Temporary(folder, std::move(name), std::move(fd), plan);
    }

    Temporary(Temporary&& other) noexcept
        : m_folder(other.m_folder),
          m_name(std::move(other.m_name)),
          m_fd(std::move(other.m_fd)),
          m_plan(other.m_plan) {
        other.m_name.clear();
    }
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (!m_name.empty()) unlinkat(m_folder, m_name.c_str(), 0);
    }

    int fd() const { return m_fd.get(); }

    // Keeps the attribute word and the times of the file it copies; 0 or the errno.
    int describe_as(std::optional<DWORD> word, const timespec& written) {
        if (const int error = struck(m_plan, StoreCall::metadata); error != 0) return error;
        if (word) {
            const std::array<unsigned char, 4> bytes = word_bytes(*word);
            if (fsetxattr(m_fd.get(), attribute_name, bytes.data(), bytes.size(), 0) != 0) {
                return errno;
            }
        }
        // Accessed now; as new as what it copies.
        const timespec stamps[2] = {{.tv_sec = 0, .tv_nsec = UTIME_NOW}, written};
        return futimens(m_fd.get(), stamps) == 0 ? 0 : errno;
    }

    // Gives the complete file the name in the folder, and closes it; 0 or the errno, and then
    // the name is as it was. Without replacing, a name taken meanwhile fails with EEXIST and
    // the file stays, to be placed again.
    int place(int folder, const std::string& name, bool replacing) {
        if (m_name.empty() && !replacing) {
            if (const int error = struck(m_plan, StoreCall::rename); error != 0) return error;
            if (linkat(AT_FDCWD, fd_link(m_fd.get()).c_str(), folder, name.c_str(),
                       AT_SYMLINK_FOLLOW) != 0) {
                return errno;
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
                if (linkat(AT_FDCWD, fd_link(m_fd.get()).c_str(), m_folder, named.c_str(),
                           AT_SYMLINK_FOLLOW) == 0) {
                    break;
                }
                if (errno != EEXIST) return errno;
            }
            m_name = std::move(named);
        }
        if (const int error = close(); error != 0) return error;
        if (const int error = struck(m_plan, StoreCall::rename); error != 0) return error;
        if (renameat2(m_folder, m_name.c_str(), folder, name.c_str(),
                      replacing ? 0 : RENAME_NOREPLACE) != 0) {
            return errno;
        }
        m_name.clear();
        return 0;
    }

private:
    Temporary(int folder, std::string name, Descriptor fd, FaultPlan* plan)
        : m_folder(folder), m_name(std::move(name)), m_fd(std::move(fd)), m_plan(plan) {}

    static std::string next_name() {
        static std::uint64_t sequence = [] {
            std::uint64_t seed = 0;
            if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed) seed = getpid();
            return seed;
        }();
        std::array<char, 17> hex{};
        std::snprintf(hex.data(), hex.size(), "%016llx",
                      static_cast<unsigned long long>(sequence++));
        return std::string(temporary_prefix) + hex.data();
    }

    static int make_named(int folder, mode_t mode, std::string& name, Descriptor& fd) {
        for (;;) {
            name = next_name();
            fd = Descriptor(openat(folder, name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (fd.valid()) return 0;
            if (errno != EEXIST) return errno;
        }
    }

    int close() { return close_written(m_fd, m_plan); }

    int m_folder;
    std::string m_name;
    Descriptor m_fd;
    FaultPlan* m_plan;
};

// Removes the temporaries that runs cut short left in a folder and the folders below it, on the
// folder's own file system; links are not followed.
void remove_temporaries(int folder, dev_t device, int depth) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(fd));
    if (!directory) {
        ::close(fd);
        return;
    }
    while (const dirent* item = readdir(directory.get())) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        unsigned char kind = item->d_type;
        struct stat status {};
        if (kind == DT_UNKNOWN || kind == DT_DIR) {
            if (fstatat(fd, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            kind = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (kind == DT_REG && is_temporary(name)) {
            unlinkat(fd, item->d_name, 0);
        } else if (kind == DT_DIR && status.st_dev == device && depth > 0) {
            const Descriptor child(
                openat(fd, item->d_name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.valid()) remove_temporaries(child.get(), device, depth - 1);
        }
    }
}

}  // namespace

std::string HostStorage::Location::host_path() const {
    return join(folder->host_path, name);
}

Result<std::unique_ptr<HostStorage>, std::string> HostStorage::open(
    const std::filesystem::path& root) {
    const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "the panel's root folder " + root.string() +
               " cannot be used: " + std::strerror(errno);
    }
    auto storage = std::make_unique<HostStorage>(Passkey{}, Descriptor(fd));
    if (const auto probe = storage->open_in_root("", O_PATH | O_DIRECTORY); !probe) {
        // Only a kernel without openat2 is to blame for ENOSYS; anything else is the folder's.
        return "the panel's root folder " + root.string() +
               " cannot be used: " + std::strerror(probe.error()) +
               (probe.error() == ENOSYS ? " (confining it needs openat2, Linux 5.6 or later)" : "");
    }
    storage->clean_up();
    return storage;
}

void HostStorage::clean_up() {
    // Held shared while the storage lives: a run that finds it held leaves the temporaries to
    // the run still writing them.
    m_lock = Descriptor(openat(m_root->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_lock.valid()) return;
    if (flock(m_lock.get(), LOCK_EX | LOCK_NB) == 0) {
        struct stat status {};
        if (fstat(m_root->fd.get(), &status) == 0) {
            remove_temporaries(m_root->fd.get(), status.st_dev, max_folder_depth);
        }
    }
    flock(m_lock.get(), LOCK_SH);
}

HostStorage::HostStorage(Passkey, Descriptor root) {
    Folder folder;
    folder.fd = std::move(root);
    folder.kept = true;
    m_root = std::make_shared<const Folder>(std::move(folder));
}

HostStorage::~HostStorage() = default;

Result<Descriptor, int> HostStorage::open_in_root(const std::string& host_path, int flags) const {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    const char* relative = host_path.empty() ? "." : host_path.c_str();
    for (;;) {
        const long fd = syscall(SYS_openat2, m_root->fd.get(), relative, &how, sizeof how);
        if (fd >= 0) return Descriptor(static_cast<int>(fd));
        // EAGAIN: a rename elsewhere raced the lookup; the kernel asks for another try.
        if (errno != EAGAIN && errno != EINTR) return errno;
    }
}

HostStorage::FolderIndex* HostStorage::current_index(const struct stat& status) {
    const auto found = m_indexes.find({status.st_dev, status.st_ino});
    if (found == m_indexes.end() || found->second.modified != modified_ns(status)) return nullptr;
    return &found->second;
}

HostStorage::FolderIndex* HostStorage::current_index(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return nullptr;
    return current_index(status);
}

HostStorage::FolderIndex* HostStorage::folder_index(int folder, const Status& known) {
    struct stat status {};
    if (known) {
        status = *known;
    } else if (fstat(folder, &status) != 0) {
        return nullptr;
    }
    const FileId id{status.st_dev, status.st_ino};
    if (const auto found = m_indexes.find(id);
        found != m_indexes.end() && found->second.modified == modified_ns(status)) {
        return &found->second;
    }
    const auto names = read_names(folder);
    if (!names) return nullptr;
    if (m_indexes.size() >= index_limit) m_indexes.clear();
    FolderIndex& index = m_indexes[id];
    index.modified = modified_ns(status);
    index.by_key.clear();
    index.by_key.reserve(names->size());
    for (const auto& name : *names) {
        if (auto key = folded_name(name)) index.by_key.try_emplace(std::move(*key), name);
    }
    return &index;
}

void HostStorage::note_change(FolderIndex* index, int folder, const std::string& name, bool added) {
    if (index == nullptr) return;
    struct stat status {};
    auto key = folded_name(name);
    if (fstat(folder, &status) != 0 || !key) {
        index->modified = -1;  // no longer trusted
        return;
    }
    if (added) {
        index->by_key.try_emplace(std::move(*key), name);
    } else if (const auto found = index->by_key.find(*key);
               found != index->by_key.end() && found->second == name) {
        index->by_key.erase(found);
    }
    index->modified = modified_ns(status);
}

int HostStorage::find_name(Location& location, std::u16string_view panel_name, bool index_first) {
    const int folder = location.folder->fd.get();
    if (index_first && location.folder_status) {
        FolderIndex* index = current_index(*location.folder_status);
        if (index != nullptr && !index->by_key.contains(text::fold_case(panel_name))) {
            location.index = index;
            location.looked_up = false;
            return ENOENT;
        }
    }
    if (read_status(folder, location.name.c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                    location.birth)) {
        location.exists = true;
        return 0;
    }
    const int error = errno;
    location.index = folder_index(folder, location.folder_status);
    if (location.index == nullptr) return error;
    const auto found = location.index->by_key.find(text::fold_case(panel_name));
    // A name the index still holds may have gone since it was read.
    if (found == location.index->by_key.end() ||
        !read_status(folder, found->second.c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                     location.birth)) {
        return error;
    }
    location.name = found->second;
    location.exists = true;
    return error;
}

Result<HostStorage::FolderRef> HostStorage::enter_folder(const FolderRef& parent,
                                                         std::u16string_view component,
                                                         std::string name, bool lookup_errors_count,
                                                         Status& status) {
    Location level;
    level.folder = parent;
    level.folder_status = status;
    level.name = std::move(name);
    status.reset();
    const int written_error = find_name(level, component);
    // As the whole path would have been looked up at once: a name as written that fails for
    // another reason than being missing fails the path.
    if (parent->as_written && written_error != 0 && written_error != ENOENT &&
        lookup_errors_count) {
        return path_error(written_error);
    }
    if (!level.exists) return Error::path_not_found;

    Folder child;
    child.host_path = join(parent->host_path, level.name);
    child.as_written = parent->as_written && written_error == 0;
    const mode_t kind = level.status.st_mode;
    if (S_ISDIR(kind)) {
        // One real folder down: beneath the parent, no link, no other file system.
        open_how how{};
        how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        how.resolve =
            RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
        long fd = -1;
        do {
            fd = syscall(SYS_openat2, parent->fd.get(), level.name.c_str(), &how, sizeof how);
        } while (fd < 0 && (errno == EAGAIN || errno == EINTR));
        if (fd >= 0) {
            child.fd = Descriptor(static_cast<int>(fd));
            // The folder opened, not the one looked at: the name may have changed in between.
            struct stat opened {};
            if (fstat(child.fd.get(), &opened) == 0) {
                status = opened;
                if (parent->kept && child.as_written) {
                    child.kept = true;
                    child.id = {opened.st_dev, opened.st_ino};
                    child.parent = parent;
                }
            }
            return FolderRef(std::make_shared<const Folder>(std::move(child)));
        }
        // Replaced meanwhile, or another file system: the lookup from the root decides.
    } else if (!S_ISLNK(kind)) {
        return Error::path_not_found;
    }
    // A link is followed from the root; what lies behind it is never kept.
    auto fd = open_in_root(child.host_path, O_PATH | O_DIRECTORY);
    if (!fd) return path_error(fd.error());
    child.fd = std::move(*fd);
    return FolderRef(std::make_shared<const Folder>(std::move(child)));
}

Result<HostStorage::FolderRef> HostStorage::child_folder(const FolderRef& parent,
                                                         std::u16string_view component,
                                                         bool lookup_errors_count, Status& status) {
    std::string name = host_name(component);
    std::string& key = m_folder_key;
    if (parent->kept) {
        key.assign(parent->host_path);
        if (!key.empty()) key += '/';
        key += name;
        // Used again while the name still stands for the folder kept, whose inode number no
        // other folder can take while it is held open: one removed, renamed, moved out of the
        // root or replaced, here or on the host, is looked up afresh.
        if (const auto found = m_folders.find(key);
            found != m_folders.end() && found->second->parent == parent) {
            struct stat current {};
            if (fstatat(parent->fd.get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(current.st_mode) &&
                FileId{current.st_dev, current.st_ino} == found->second->id) {
                status = current;
                return found->second;
            }
        }
    }
    auto child = enter_folder(parent, component, std::move(name), lookup_errors_count, status);
    if (child && (*child)->kept) {
        if (m_folders.size() >= folder_limit) m_folders.clear();
        m_folders.insert_or_assign((*child)->host_path, *child);
    }
    return child;
}

Result<HostStorage::FolderRef> HostStorage::open_folder(const PanelPath& path, std::size_t count,
                                                        Status& status) {
    status.reset();
    FolderRef folder = m_root;
    const auto& components = path.components();
    for (std::size_t i = 0; i < count; ++i) {
        auto child = child_folder(folder, components[i], true, status);
        if (!child) return child.error();
        folder = std::move(*child);
    }
    return folder;
}

Result<HostStorage::Location> HostStorage::locate(const PanelPath& path, bool index_first) {
    const std::size_t count = path.components().size();
    Location location;
    auto folder = open_folder(path, count == 0 ? 0 : count - 1, location.folder_status);
    if (!folder) return folder.error();
    location.folder = std::move(*folder);
    location.name = host_name(path.name());
    find_name(location, path.name(), index_first);
    return location;
}

std::optional<DWORD> HostStorage::read_word(int fd, const std::string& name) {
    std::array<unsigned char, 4> bytes{};
    if (!name.empty() && !m_words_through_links && getxattrat_call >= 0) {
        XattrArgs args;
        args.value = reinterpret_cast<std::uintptr_t>(bytes.data());
        args.size = bytes.size();
        const long length = syscall(getxattrat_call, fd, name.c_str(), AT_SYMLINK_NOFOLLOW,
                                    attribute_name, &args, sizeof args);
        // Refused by an older kernel or a filter that does not know the call.
        if (length >= 0 || (errno != ENOSYS && errno != EPERM)) {
            return word_of(bytes, static_cast<ssize_t>(length));
        }
        m_words_through_links = true;
    }
    // Through the descriptor's link: a name swapped for a link meanwhile reads as having no
    // word, and without a name the descriptor's own file is read.
    const ssize_t length =
        name.empty() ? getxattr(fd_link(fd).c_str(), attribute_name, bytes.data(), bytes.size())
                     : lgetxattr((fd_link(fd) + '/' + name).c_str(), attribute_name, bytes.data(),
                                 bytes.size());
    return word_of(bytes, length);
}

std::optional<DWORD> HostStorage::stored_word(const struct stat& status, int fd,
                                              const std::string& name) {
    const FileId id{status.st_dev, status.st_ino};
    // Writing an extended attribute or the permissions moves the change time.
    const std::int64_t changed = nanoseconds(status.st_ctim);
    const auto known = m_words.find(id);
    if (known != m_words.end() && known->second.changed == changed) return known->second.word;
    const auto word = read_word(fd, name);
    if (known != m_words.end()) {
        known->second = {changed, word};
    } else {
        if (m_words.size() >= word_limit) m_words.clear();
        m_words.emplace(id, KnownWord{changed, word});
    }
    return word;
}

Result<Entry> HostStorage::describe(const Folder& folder, const std::string& name,
                                    const struct stat& status, std::int64_t birth) {
    const auto panel = panel_name(name);
    if (!panel) return Error::file_not_found;
    struct stat resolved = status;
    std::optional<DWORD> word;
    FileTimes times;
    if (S_ISLNK(status.st_mode)) {
        const auto fd = open_in_root(join(folder.host_path, name), O_PATH);
        std::int64_t target_birth = -1;
        if (!fd || !read_status(fd->get(), "", AT_EMPTY_PATH, resolved, target_birth)) {
            return Error::file_not_found;
        }
        word = stored_word(resolved, fd->get(), {});
        times = times_of(resolved, target_birth);
    } else if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        word = stored_word(status, folder.fd.get(), name);
        times = times_of(status, birth);
    }
    // Pipes, sockets and device nodes are no entries of the panel's.
    if (!S_ISREG(resolved.st_mode) && !S_ISDIR(resolved.st_mode)) return Error::file_not_found;
    const std::uint64_t size = S_ISREG(resolved.st_mode) ? resolved.st_size : 0;
    return Entry{*panel, attributes_of(resolved, word), size, times};
}

Result<Entry> HostStorage::describe(const Location& location) {
    if (!location.exists) return Error::file_not_found;
    return describe(*location.folder, location.name, location.status, location.birth);
}

Result<Entry> HostStorage::stat(const PanelPath& path) {
    if (path.is_root()) return Entry{u"", FILE_ATTRIBUTE_DIRECTORY, 0, {}};
    const auto location = locate(path);
    if (!location) return location.error();
    return describe(*location);
}

Result<std::vector<Entry>> HostStorage::list_folder(const PanelPath& folder) {
    FolderRef listed = m_root;
    if (!folder.is_root()) {
        Status status;
        const auto parent = open_folder(folder, folder.components().size() - 1, status);
        if (!parent) return Error::path_not_found;
        auto opened = child_folder(*parent, folder.name(), false, status);
        if (!opened) return opened.error();
        listed = std::move(*opened);
    }
    const int fd = listed->fd.get();
    const auto names = read_names(fd);
    if (!names) return path_error(names.error());
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (const auto& name : *names) {
        struct stat status {};
        std::int64_t birth = -1;
        if (!read_status(fd, name.c_str(), AT_SYMLINK_NOFOLLOW, status, birth)) continue;
        if (auto entry = describe(*listed, name, status, birth)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

Error HostStorage::make_folder(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder->fd.get();
    if (const Error struck_call = injected(StoreCall::create); struck_call != Error::none) {
        return struck_call;
    }
    if (mkdirat(folder, location->name.c_str(), 0777) != 0) return path_error(errno);
    forget_folders();
    note_change(location->index, folder, location->name, true);
    return Error::none;
}

Error HostStorage::make_file(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder->fd.get();
    if (const Error struck_call = injected(StoreCall::create); struck_call != Error::none) {
        return struck_call;
    }
    Descriptor fd(openat(folder, location->name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return path_error(errno);
    note_change(location->index, folder, location->name, true);
    return from_errno(close_written(fd, fault_plan().get()));
}

Result<HostStorage::Opened> HostStorage::open_regular(const Location& location, int flags) const {
    // Nothing waits on a pipe put in a file's place, and no terminal becomes ours.
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Opened opened;
    const bool link = S_ISLNK(location.status.st_mode);
    if (link) {
        const auto found = open_in_root(location.host_path(), O_PATH);
        if (!found) return from_errno(found.error());
        struct stat status {};
        if (fstat(found->get(), &status) != 0) return from_errno(errno);
        if (S_ISDIR(status.st_mode)) return Error::access_denied;
        if (!S_ISREG(status.st_mode)) return Error::file_not_found;
        // The file the link led to, reopened through the descriptor that found it.
        opened.fd = Descriptor(::open(fd_link(found->get()).c_str(), flags));
    } else {
        if (S_ISDIR(location.status.st_mode)) return Error::access_denied;
        if (!S_ISREG(location.status.st_mode)) return Error::file_not_found;
        opened.fd = Descriptor(
            openat(location.folder->fd.get(), location.name.c_str(), flags | O_NOFOLLOW));
    }
    if (!opened.fd.valid()) return from_errno(errno);
    // What was opened, not what was looked at: a name swapped meanwhile for a pipe, a device
    // or another file is refused.
    if (fstat(opened.fd.get(), &opened.status) != 0) return from_errno(errno);
    if (!S_ISREG(opened.status.st_mode)) return Error::file_not_found;
    if (!link && !same_file(opened.status, location.status)) return Error::file_not_found;
    return opened;
}

Result<std::unique_ptr<FileContent>> HostStorage::open_content(const PanelPath& path,
                                                               bool writable) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    auto opened = open_regular(*location, writable ? O_RDWR : O_RDONLY);
    if (!opened) return opened.error();
    return std::unique_ptr<FileContent>(
        std::make_unique<HostContent>(std::move(opened->fd), fault_plan()));
}

Error HostStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const auto fd = open_in_root(location->host_path(), O_PATH);
    if (!fd) return from_errno(fd.error());
    struct stat status {};
    if (fstat(fd->get(), &status) != 0) return from_errno(errno);
    if (const Error struck_call = injected(StoreCall::metadata); struck_call != Error::none) {
        return struck_call;
    }
    forget_word(status);
    if (const int stored = store_word(fd->get(), attributes); stored != 0) {
        return from_errno(stored);
    }
    if (!S_ISREG(status.st_mode)) return Error::none;
    return from_errno(
        match_read_only(fd->get(), status, (attributes & FILE_ATTRIBUTE_READONLY) != 0));
}

Error HostStorage::remove_entry(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const int folder = location->folder->fd.get();
    FolderIndex* index = location->index != nullptr ? location->index : current_index(folder);
    // A symbolic link goes itself; what it points at stays.
    const mode_t kind = location->status.st_mode;
    if (unlinkat(folder, location->name.c_str(), S_ISDIR(kind) ? AT_REMOVEDIR : 0) != 0) {
        return from_errno(errno);
    }
    if (S_ISDIR(kind) || S_ISLNK(kind)) forget_folders();
    forget_word(location->status);
    note_change(index, folder, location->name, false);
    return Error::none;
}

std::optional<HostStorage::FileId> HostStorage::file_id(const Location& location) const {
    if (!S_ISLNK(location.status.st_mode)) {
        return FileId{location.status.st_dev, location.status.st_ino};
    }
    const auto fd = open_in_root(location.host_path(), O_PATH);
    struct stat status {};
    if (!fd || fstat(fd->get(), &status) != 0) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

HostStorage::FolderIndex* HostStorage::index_before_change(const Location& location) {
    if (location.index != nullptr) return location.index;
    return location.folder_status ? current_index(*location.folder_status) : nullptr;
}

void HostStorage::placed(const Location& location, FolderIndex* index) {
    if (location.exists) forget_word(location.status);
    note_change(index, location.folder->fd.get(), location.name, true);
}

Error HostStorage::copy_content(const PanelPath& from, const PanelPath& to,
                                const CopyRules& rules) {
    const auto source = locate(from);
    // A target the index does not know is most likely new: putting the copy in place tells.
    auto target = locate(to, true);
    const auto entry_at = [this](const Result<Location>& location) -> Result<Entry> {
        if (!location) return location.error();
        return describe(*location);
    };
    const Result<Entry> source_entry = entry_at(source);
    const Result<Entry> target_entry = entry_at(target);
    if (const Error refused = rules.check(source_entry, target_entry); refused != Error::none) {
        return refused;
    }
    const auto input = open_regular(*source, O_RDONLY);
    if (!input) return input.error();
    const struct stat& source_status = input->status;
    // Another name for the source, through a link: the copy would stand in for the file itself.
    const auto is_source = [&](const Location& location) {
        const auto id = file_id(location);
        return id && *id == FileId{source_status.st_dev, source_status.st_ino};
    };
    if (target->exists && is_source(*target)) return Error::sharing_violation;
    // The copy a boot before made, as the next boot finds it: nothing to write.
    if (target->exists && S_ISREG(target->status.st_mode) &&
        target_entry->attributes == source_entry->attributes &&
        target->status.st_size == source_status.st_size &&
        nanoseconds(target->status.st_mtim) == nanoseconds(source_status.st_mtim)) {
        const auto held = open_regular(*target, O_RDONLY);
        if (held && same_bytes(input->fd.get(), held->fd.get(), source_status.st_size)) {
            return Error::none;
        }
    }
    // A word equal to what the host's permissions tell needs no attribute of its own.
    std::optional<DWORD> word = source_entry->attributes;
    if (*word == attributes_of(source_status, std::nullopt)) word.reset();

    const int folder = target->folder->fd.get();
    FaultPlan* const plan = fault_plan().get();
    auto copy = Temporary::create(folder, source_status.st_mode & 0777, target->exists, plan);
    if (!copy) return path_error(copy.error());
    if (const int copied = copy_bytes(input->fd.get(), copy->fd(), source_status, plan);
        copied != 0) {
        return from_errno(copied);
    }
    if (const int error = copy->describe_as(word, source_status.st_mtim); error != 0) {
        return from_errno(error);
    }
    FolderIndex* index = index_before_change(*target);
    int installed = copy->place(folder, target->name, target->exists);
    if (installed == EEXIST && !target->looked_up) {
        // Made on the host since the index was read: copied onto as any existing target.
        target = locate(to);
        if (const Error refused = rules.check(source_entry, entry_at(target));
            refused != Error::none) {
            return refused;
        }
        if (!target || !target->exists) return path_error(installed);
        if (is_source(*target)) return Error::sharing_violation;
        index = index_before_change(*target);
        installed = copy->place(folder, target->name, true);
    }
    if (installed != 0) return from_errno(installed);
    placed(*target, index);
    return Error::none;
}

Error HostStorage::empty_anew(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const auto old = open_regular(*location, O_PATH);
    if (!old) return old.error();
    const std::optional<DWORD> word = read_word(old->fd.get(), {});
    FaultPlan* const plan = fault_plan().get();
    const int folder = location->folder->fd.get();
    auto emptied = Temporary::create(folder, old->status.st_mode & 07777, true, plan);
    if (!emptied) return path_error(emptied.error());
    if (word) {
        const timespec now{.tv_sec = 0, .tv_nsec = UTIME_NOW};
        if (const int error = emptied->describe_as(word, now); error != 0) {
            return from_errno(error);
        }
    }
    FolderIndex* const index = index_before_change(*location);
    if (const int error = emptied->place(folder, location->name, true); error != 0) {
        return from_errno(error);
    }
    forget_word(old->status);
    placed(*location, index);
    return Error::none;
}

Error HostStorage::replace_entry(const PanelPath& replaced, const PanelPath& replacement) {
    const auto source = locate(replacement);
    if (!source) return source.error();
    const auto target = locate(replaced);
    if (!target) return target.error();
    if (!source->exists || !target->exists) return Error::file_not_found;
    const int source_folder = source->folder->fd.get();
    const int target_folder = target->folder->fd.get();
    FolderIndex* const source_index = index_before_change(*source);
    FolderIndex* const target_index = index_before_change(*target);
    if (const Error struck_call = injected(StoreCall::rename); struck_call != Error::none) {
        return struck_call;
    }
    // Two names of one file: a rename between them would keep both.
    const bool same = same_file(source->status, target->status);
    const int moved =
        same ? unlinkat(source_folder, source->name.c_str(), 0)
             : renameat(source_folder, source->name.c_str(), target_folder, target->name.c_str());
    if (moved != 0) return from_errno(errno);
    if (S_ISLNK(target->status.st_mode)) forget_folders();
    note_change(source_index, source_folder, source->name, false);
    placed(*target, target_index);
    return Error::none;
}

Error HostStorage::move_entry(const PanelPath& from, const PanelPath& to) {
    const auto source = locate(from);
    if (!source) return source.error();
    if (!source->exists) return Error::file_not_found;
    // A target the index does not know is most likely free: the rename tells.
    const auto target = locate(to, true);
    if (!target) return target.error();
    std::string target_name = target->name;
    if (target->exists) {
        // The source itself, found through the index, takes the new spelling; any other entry
        // stays, even one whose host name differs from the source's only in case.
        if (target->host_path() != source->host_path()) return Error::already_exists;
        target_name = host_name(to.name());
        // Already spelt so on the host.
        if (target_name == source->name) return Error::none;
    }
    const int source_folder = source->folder->fd.get();
    const int target_folder = target->folder->fd.get();
    // Taken before the rename moves the folders' modification times on.
    FolderIndex* source_index =
        source->index != nullptr ? source->index : current_index(source_folder);
    FolderIndex* target_index =
        target->index != nullptr ? target->index : current_index(target_folder);
    if (const Error struck_call = injected(StoreCall::rename); struck_call != Error::none) {
        return struck_call;
    }
    // Both names are single components in folders resolved inside the root, and a name taken
    // on the host meanwhile is refused rather than replaced.
    if (renameat2(source_folder, source->name.c_str(), target_folder, target_name.c_str(),
                  RENAME_NOREPLACE) != 0) {
        // EINVAL: the folder would go beneath itself, reached through a link.
        return errno == EINVAL ? Error::access_denied : from_errno(errno);
    }
    const mode_t kind = source->status.st_mode;
    if (S_ISDIR(kind) || S_ISLNK(kind)) forget_folders();
    note_change(source_index, source_folder, source->name, false);
    note_change(target_index, target_folder, target_name, true);
    return Error::none;
}

Result<Descriptor> HostStorage::open_host_program(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    // A path descriptor: nothing is opened for reading, so a device put in the program's place
    // is never opened, and the host needs only the right to run the file.
    auto program = open_regular(*location, O_PATH);
    if (!program) return program.error();
    return std::move(program->fd);
}

}  // namespace platform::storage
