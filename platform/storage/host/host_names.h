#pragma once

#include "platform/storage/error.h"

#include <dirent.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::storage::host {

// Most names are ASCII, which is the same in UTF-8 and UTF-16 unit for unit.
template <class Unit>
bool is_ascii(std::basic_string_view<Unit> text) {
    return std::all_of(text.begin(), text.end(), [](Unit unit) {
        return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80;
    });
}

// Closes a folder read with readdir.
struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

std::string join(const std::string& folder, const std::string& name);

// Descriptors are reopened and their attributes reached through the process's own fd links.
std::string fd_link(int fd);

// The panel's name for a host name, when the panel can name it at all.
std::optional<std::u16string> panel_name(std::string_view host_name);

// The index key of a host name the panel can name.
std::optional<std::u16string> folded_name(std::string_view host_name);

std::string host_name(std::u16string_view panel_name);

// The names of a folder in byte order, in one buffer: a few bytes a name besides the name.
class FolderNames {
public:
    std::size_t size() const { return m_starts.size(); }
    // Terminated, for the calls that take a name in the folder.
    const char* operator[](std::size_t i) const { return m_text.c_str() + m_starts[i]; }

private:
    friend Result<FolderNames, int> read_names(int folder);

    std::string m_text;  // each name followed by a NUL
    std::vector<std::uint32_t> m_starts;
};

Result<FolderNames, int> read_names(int folder);

}  // namespace platform::storage::host
