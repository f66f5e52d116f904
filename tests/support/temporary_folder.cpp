#include "temporary_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testing_support {

TemporaryFolder::TemporaryFolder(std::string_view prefix, const std::filesystem::path& parent) {
    const std::filesystem::path place =
        parent.empty() ? std::filesystem::temp_directory_path() : parent;
    std::string pattern = (place / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                 std::strerror(errno));
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    remove_tree(m_path);
}

// A removal that names each entry by its whole path fails past the host's longest path. One
// folder is open at a time; each is listed again after the one below it is gone. An entry that
// cannot go at all ends the removal, which would otherwise come back to its folder for ever.
void remove_tree(const std::filesystem::path& top) {
    chmod(top.c_str(), 0700);
    int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int depth = 0;
    while (folder >= 0) {
        std::string below;
        bool stuck = false;
        if (DIR* listing = fdopendir(dup(folder))) {
            while (const dirent* item = readdir(listing)) {
                const char* name = item->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (unlinkat(folder, name, 0) == 0) continue;
                if (errno != EISDIR) {
                    stuck = errno != ENOENT;
                    if (stuck) break;
                    continue;
                }
                if (unlinkat(folder, name, AT_REMOVEDIR) == 0) continue;
                below = name;
                break;
            }
            closedir(listing);
        }
        int next = -1;
        if (stuck) {
            // Left where it is.
        } else if (!below.empty()) {
            // A folder the test made unreadable or closed to writing is opened up first.
            if (fchmodat(folder, below.c_str(), 0700, 0) == 0)
                next =
                    openat(folder, below.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ++depth;
        } else if (depth > 0) {
            next = openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            --depth;
        }
        close(folder);
        folder = next;
    }
    rmdir(top.c_str());
}

}  // namespace testing_support
