#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/fault_plan.h"
#include "platform/storage/host/attribute_word.h"
#include "platform/storage/host/host_errors.h"
#include "platform/storage/host/host_names.h"
#include "platform/storage/error.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::storage::host {

// Names of files being made: the ':' keeps every panel from naming, listing or replacing them.
inline constexpr std::string_view temporary_prefix = ".vantrel:";

inline bool is_temporary(std::string_view name) {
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
void remove_temporaries(int folder, dev_t device, int depth);

}  // namespace platform::storage::host
