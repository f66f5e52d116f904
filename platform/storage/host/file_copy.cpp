#include "platform/storage/host/file_copy.h"

#include "platform/storage/host/host_errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>

namespace platform::storage::host {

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

bool same_bytes(int left, int right, std::uint64_t size, std::vector<std::byte>& room) {
    // Each step costs two reads whatever its length: a large step makes a large file cheap.
    constexpr std::size_t small = 16 * 1024;
    constexpr std::size_t large = 256 * 1024;
    std::array<std::byte, 2 * small> stack_room;
    std::span<std::byte> halves(stack_room);
    if (size > small) {
        if (room.size() < 2 * large) room.resize(2 * large);
        halves = std::span<std::byte>(room).first(2 * large);
    }
    const std::span<std::byte> left_bytes = halves.first(halves.size() / 2);
    const std::span<std::byte> right_bytes = halves.last(halves.size() / 2);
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

}  // namespace platform::storage::host
