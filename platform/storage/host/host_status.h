#pragma once

#include "platform/storage/storage.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>

namespace platform::storage::host {

// A file on the host, whatever its names.
using FileId = std::pair<dev_t, ino_t>;
struct FileIdHash {
    std::size_t operator()(const FileId& id) const {
        return std::hash<ino_t>{}(id.second) ^ (std::hash<dev_t>{}(id.first) << 1);
    }
};

std::int64_t nanoseconds(const timespec& time);

std::int64_t modified_ns(const struct stat& status);

// The status of a name, as fstatat gives it for the same flags, and its birth in nanoseconds
// since 1970, or -1 where the file system keeps none: one statx tells both.
bool read_status(int fd, const char* name, int flags, struct stat& status, std::int64_t& birth);

// Without a birth the earlier of the change and modification times is the nearest the host tells.
FileTimes times_of(const struct stat& status, std::int64_t birth);

bool same_file(const struct stat& left, const struct stat& right);

}  // namespace platform::storage::host
