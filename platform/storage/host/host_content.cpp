#include "platform/storage/host/host_content.h"

namespace platform::storage::host {

Transfer HostContent::read_at(std::uint64_t offset, std::span<std::byte> into) {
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

Transfer HostContent::write_at(std::uint64_t offset, std::span<const std::byte> bytes) {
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

Result<std::uint64_t> HostContent::size() const {
    struct stat status {};
    if (fstat(m_fd.get(), &status) != 0) return from_errno(errno);
    return static_cast<std::uint64_t>(status.st_size);
}

Error HostContent::resize(std::uint64_t size) {
    if (const int error = struck(m_faults.get(), StoreCall::write); error != 0) {
        return from_errno(error);
    }
    return ftruncate(m_fd.get(), static_cast<off_t>(size)) == 0 ? Error::none : from_errno(errno);
}

Result<FileTimes> HostContent::times() const {
    struct stat status {};
    std::int64_t birth = -1;
    if (!read_status(m_fd.get(), "", AT_EMPTY_PATH, status, birth)) return from_errno(errno);
    return times_of(status, birth);
}

}  // namespace platform::storage::host
