#include "platform/storage/host/temporary_file.h"

#include <dirent.h>

#include <memory>

namespace platform::storage::host {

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

}  // namespace platform::storage::host
