#include "platform/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform::text {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    return "a socket";
}

// The text's type is the reason's, so a reason is told apart by its wrapping.
Result<std::string> failure(std::string reason) {
    return Reason{std::move(reason)};
}

}  // namespace

Result<std::string> read_text_file(const std::filesystem::path& file, std::size_t limit) {
    // Without O_NONBLOCK a FIFO would wait for a writer before it could be refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(std::strerror(errno));
    const std::unique_ptr<std::FILE, FileCloser> opened(::fdopen(fd, "rb"));
    if (!opened) {
        const int error = errno;
        ::close(fd);
        return failure(std::strerror(error));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) return failure(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) {
        return failure(std::string("it is ") + kind_of(status.st_mode) +
                       ", not a regular file of at most " + size_text(limit));
    }

    std::string text;
    text.reserve(std::min(static_cast<std::size_t>(status.st_size), limit) + 1);
    char buffer[65536];
    while (text.size() <= limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const std::size_t count = std::fread(buffer, 1, wanted, opened.get());
        text.append(buffer, count);
        if (count < wanted) break;
    }
    if (std::ferror(opened.get())) return failure(std::strerror(errno));
    if (text.size() > limit) return failure("it is larger than " + size_text(limit));
    return text;
}

std::string size_text(std::size_t bytes) {
    constexpr std::size_t kib = 1024;
    constexpr std::size_t mib = kib * kib;
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0) return std::to_string(bytes / kib) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace platform::text
