#include "platform/storage/host/attribute_word.h"

#include "platform/storage/host/host_names.h"
#include "platform/storage/host/host_status.h"
#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

namespace platform::storage::host {

std::optional<DWORD> word_of(const std::array<unsigned char, 4>& bytes, ssize_t length) {
    if (length != static_cast<ssize_t>(bytes.size())) return std::nullopt;
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
}

std::array<unsigned char, 4> word_bytes(DWORD word) {
    return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
}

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

int match_read_only(int fd, const struct stat& status, bool read_only) {
    const mode_t mode = read_only ? status.st_mode & ~mode_t{0222} : status.st_mode | S_IWUSR;
    if ((mode & 07777) == (status.st_mode & 07777)) return 0;
    return chmod(fd_link(fd).c_str(), mode & 07777) == 0 ? 0 : errno;
}

namespace {

// Past that many entries whose word is known the cache starts afresh. A search describes each
// entry as it reaches it, so the words a copy asks for next were read only just before.
constexpr std::size_t word_limit = 1024;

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

}  // namespace

std::optional<DWORD> AttributeWords::read(int fd, const std::string& name) {
    std::array<unsigned char, 4> bytes{};
    if (!name.empty() && !m_through_links && getxattrat_call >= 0) {
        XattrArgs args;
        args.value = reinterpret_cast<std::uintptr_t>(bytes.data());
        args.size = bytes.size();
        const long length = syscall(getxattrat_call, fd, name.c_str(), AT_SYMLINK_NOFOLLOW,
                                    attribute_name, &args, sizeof args);
        // Refused by an older kernel or a filter that does not know the call.
        if (length >= 0 || (errno != ENOSYS && errno != EPERM)) {
            return word_of(bytes, static_cast<ssize_t>(length));
        }
        m_through_links = true;
    }
    // Through the descriptor's link: a name swapped for a link meanwhile reads as having no
    // word, and without a name the descriptor's own file is read.
    const ssize_t length =
        name.empty() ? getxattr(fd_link(fd).c_str(), attribute_name, bytes.data(), bytes.size())
                     : lgetxattr((fd_link(fd) + '/' + name).c_str(), attribute_name, bytes.data(),
                                 bytes.size());
    return word_of(bytes, length);
}

std::optional<DWORD> AttributeWords::stored(const struct stat& status, int fd,
                                            const std::string& name) {
    const FileId id{status.st_dev, status.st_ino};
    // Writing an extended attribute or the permissions moves the change time.
    const std::int64_t changed = nanoseconds(status.st_ctim);
    const auto known = m_words.find(id);
    if (known != m_words.end() && known->second.changed == changed) return known->second.word;
    const auto word = read(fd, name);
    if (known != m_words.end()) {
        known->second = {changed, word};
    } else {
        if (m_words.size() >= word_limit) m_words.clear();
        m_words.emplace(id, Known{changed, word});
    }
    return word;
}

void AttributeWords::keep_across_change(const struct stat& before, const struct stat& after) {
    if (!same_file(before, after)) return;
    const auto known = m_words.find({after.st_dev, after.st_ino});
    if (known != m_words.end() && known->second.changed == nanoseconds(before.st_ctim)) {
        known->second.changed = nanoseconds(after.st_ctim);
    }
}

}  // namespace platform::storage::host
