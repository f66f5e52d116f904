#include "support/folder_snapshot.h"

#include "support/host_panel.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>

namespace testing_support {

std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat status {};
        lstat(entry.path().c_str(), &status);
        std::array<char, 16> word{};
        const ssize_t length =
            lgetxattr(entry.path().c_str(), "user.ce.attributes", word.data(), word.size());
        std::string state =
            std::to_string(status.st_mode) + ":" +
            (length > 0 ? std::string(word.data(), static_cast<std::size_t>(length)) : "-");
        if (entry.is_regular_file()) state += ":" + read_host_file(entry.path());
        entries[std::filesystem::relative(entry.path(), folder).string()] = state;
    }
    return entries;
}

}  // namespace testing_support
