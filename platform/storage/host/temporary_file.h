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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::storage::host {

// Names of files being made, the prefix and 16 hex digits: the ':' keeps every panel from
// naming, listing or replacing them.
inline constexpr std::string_view temporary_prefix = ".vantrel:";
inline constexpr std::size_t temporary_digits = 16;

// Exactly a name Temporary makes: anything else with the prefix is a user's own.
inline bool is_temporary(std::string_view name) {
    if (!name.starts_with(temporary_prefix)) return false;
    const std::string_view digits = name.substr(temporary_prefix.size());
    return digits.size() == temporary_digits &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A file being made in the folder whose entry it is to become, so that the entry changes in one
// step, when the file is complete. A file for a new name has no name at all while it is made, so
// nothing of it outlasts a run cut short; one to replace a file, or one on a host that cannot
// make unnamed files, has a temporary name, and goes again unless put in place.
class Temporary {
public:
    static Result<Temporary, int> create(int folder, mode_t mode, bool replacing, FaultPlan* plan);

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
    int describe_as(std::optional<DWORD> word, const timespec& written);

    // Gives the complete file the name in the folder, and closes it; 0 or the errno, and then
    // the name is as it was. Without replacing, a name taken meanwhile fails with EEXIST and
    // the file stays, to be placed again.
    int place(int folder, const std::string& name, bool replacing);

private:
    Temporary(int folder, std::string name, Descriptor fd, FaultPlan* plan)
        : m_folder(folder), m_name(std::move(name)), m_fd(std::move(fd)), m_plan(plan) {}

    static std::string next_name();
    static int make_named(int folder, mode_t mode, std::string& name, Descriptor& fd);

    int close() { return close_written(m_fd, m_plan); }

    int m_folder;
    std::string m_name;
    Descriptor m_fd;
    FaultPlan* m_plan;
};

// The mount a folder lies on: its id where the kernel tells it (a bind mount of a folder of the
// same file system has an id of its own), else its device alone.
struct Mount {
    dev_t device = 0;
    std::optional<std::uint64_t> id;
    bool operator==(const Mount&) const = default;
};
std::optional<Mount> mount_of(int fd);

// Removes the temporaries that runs cut short left in a folder and the folders below it on the
// same mount; links are not followed.
void remove_temporaries(int folder, const Mount& mount, int depth);

}  // namespace platform::storage::host
