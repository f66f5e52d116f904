#include "platform/storage/host/host_status.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <algorithm>

namespace platform::storage::host {

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t modified_ns(const struct stat& status) {
    return nanoseconds(status.st_mtim);
}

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

FileTimes times_of(const struct stat& status, std::int64_t birth) {
    const std::int64_t created =
        birth >= 0 ? birth : std::min(nanoseconds(status.st_ctim), nanoseconds(status.st_mtim));
    return {clock::file_time_from_unix(created),
            clock::file_time_from_unix(nanoseconds(status.st_atim)),
            clock::file_time_from_unix(modified_ns(status))};
}

bool same_file(const struct stat& left, const struct stat& right) {
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

}  // namespace platform::storage::host
