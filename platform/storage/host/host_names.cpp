#include "platform/storage/host/host_names.h"

#include "platform/storage/panel_path.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::storage::host {

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + '/' + name;
}

std::string fd_link(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

std::optional<std::u16string> panel_name(std::string_view host_name) {
    std::u16string name;
    if (is_ascii(host_name)) {
        name.assign(host_name.begin(), host_name.end());
    } else {
        name = text::from_utf8(host_name);
        if (text::to_utf8(name) != host_name) return std::nullopt;
    }
    if (!is_valid_name(name)) return std::nullopt;
    return name;
}

std::optional<std::u16string> folded_name(std::string_view host_name) {
    std::optional<std::u16string> name;
    if (is_ascii(host_name)) {
        name.emplace(host_name.size(), u'\0');
        std::transform(host_name.begin(), host_name.end(), name->begin(),
                       [](char unit) { return text::to_lower(static_cast<char16_t>(unit)); });
        // Lower-casing moves no ASCII unit into or out of what a name may hold.
        if (!is_valid_name(*name)) name.reset();
    } else if ((name = panel_name(host_name))) {
        text::make_lower(*name);
    }
    return name;
}

std::string host_name(std::u16string_view panel_name) {
    if (!is_ascii(panel_name)) return text::to_utf8(panel_name);
    std::string name(panel_name.size(), '\0');
    std::transform(panel_name.begin(), panel_name.end(), name.begin(),
                   [](char16_t unit) { return static_cast<char>(unit); });
    return name;
}

Result<FolderNames, int> read_names(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(fd));
    if (!directory) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    FolderNames names;
    for (;;) {
        errno = 0;
        const dirent* item = readdir(directory.get());
        if (item == nullptr) break;
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        names.m_starts.push_back(static_cast<std::uint32_t>(names.m_text.size()));
        names.m_text.append(name);
        names.m_text.push_back('\0');
    }
    if (errno != 0) return errno;
    const char* text = names.m_text.c_str();
    std::sort(names.m_starts.begin(), names.m_starts.end(),
              [text](std::uint32_t left, std::uint32_t right) {
                  return std::strcmp(text + left, text + right) < 0;
              });
    return names;
}

}  // namespace platform::storage::host
