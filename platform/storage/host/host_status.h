#pragma once

#include "platform/storage/storage.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

namespace platform::storage::host {

std::int64_t nanoseconds(const timespec& time);

std::int64_t modified_ns(const struct stat& status);

// The status of a name, as fstatat gives it for the same flags, and its birth in nanoseconds
// since 1970, or -1 where the file system keeps none: one statx tells both.
bool read_status(int fd, const char* name, int flags, struct stat& status, std::int64_t& birth);

// Without a birth the earlier of the change and modification times is the nearest the host tells.
FileTimes times_of(const struct stat& status, std::int64_t birth);

bool same_file(const struct stat& left, const struct stat& right);

}  // namespace platform::storage::host
