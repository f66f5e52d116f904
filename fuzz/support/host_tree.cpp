#include "fuzz/support/host_tree.h"

#include "fuzz/support/require.h"
#include "platform/storage/descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace fuzzing {
namespace fs = std::filesystem;

namespace {

// The scratch folders of the process.
std::vector<fs::path>& live_scratch_folders() {
    static std::vector<fs::path> folders;
    return folders;
}

void remove_scratch_folders() {
    for (const fs::path& folder : live_scratch_folders()) testing_support::remove_tree(folder);
}

fs::path scratch_parent() {
    const fs::path memory = "/dev/shm";
    std::error_code error;
    if (fs::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0) return memory;
    return fs::temp_directory_path();
}

platform::storage::Descriptor open_folder(int at, const char* name) {
    return platform::storage::Descriptor(
        openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The names in a folder, in byte order. Read with getdents64 into the stack: the buffer that
// opendir allocates for every folder is the dearest part of a walk under the sanitizers.
std::vector<std::string> names_in(int folder) {
    std::vector<std::string> names;
    alignas(dirent64) char buffer[4096];
    for (ssize_t read; (read = getdents64(folder, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
            at += entry->d_reclen;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void walk_folder(int folder, const std::string& prefix,
                 const std::function<void(const TreeEntry&)>& visit, std::string_view skipped) {
    for (const std::string& name : names_in(folder)) {
        struct stat status {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        visit({path, status, folder, name.c_str()});
        if (!S_ISDIR(status.st_mode) || path == skipped) continue;
        const auto child = open_folder(folder, name.c_str());
        if (child.valid()) walk_folder(child.get(), path, visit, skipped);
    }
}

void empty_open_folder(int folder) {
    for (const std::string& name : names_in(folder)) {
        if (unlinkat(folder, name.c_str(), 0) == 0) continue;
        require(errno == EISDIR, "the scratch folder can be emptied: " + name);
        {
            const auto child = open_folder(folder, name.c_str());
            require(child.valid(), "a scratch folder opens: " + name);
            empty_open_folder(child.get());
        }
        require(unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0,
                "the scratch folder can be emptied: " + name);
    }
}

// Every extended attribute of an entry, a link not followed.
std::string extended_attributes(const std::string& host_path) {
    char names[1024];
    const ssize_t length = llistxattr(host_path.c_str(), names, sizeof names);
    std::string listed;
    for (ssize_t at = 0; at < length;) {
        const std::string_view name = names + at;
        char value[64];
        const ssize_t size = lgetxattr(host_path.c_str(), name.data(), value, sizeof value);
        listed.append(" ").append(name).append("=").append(value, std::max<ssize_t>(size, 0));
        at += static_cast<ssize_t>(name.size()) + 1;
    }
    return listed;
}

// What a change of the entry would change: its kind, permissions, modification time and
// attributes, and a file's bytes or a link's target.
std::string describe(const fs::path& top, const TreeEntry& entry) {
    const struct stat& status = entry.status;
    std::string described = std::to_string(status.st_mode) + " " +
                            std::to_string(status.st_mtim.tv_sec) + "." +
                            std::to_string(status.st_mtim.tv_nsec) +
                            extended_attributes(top.string() + "/" + entry.path);
    if (S_ISREG(status.st_mode)) return described + " file:" + file_bytes(entry);
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t length = readlinkat(entry.folder, entry.name, target, sizeof target);
        return described + " link:" + std::string(target, std::max<ssize_t>(length, 0));
    }
    return described;
}

}  // namespace

ScratchFolder::ScratchFolder() : m_folder("vantrel-fuzz-", scratch_parent()) {
    live_scratch_folders().push_back(path());
    at_failure(remove_scratch_folders);
}

ScratchFolder::~ScratchFolder() {
    std::erase(live_scratch_folders(), path());
}

PanelSandbox::PanelSandbox()
    : m_root(m_scratch.path() / root_in_scratch), m_outside(m_scratch.path() / "outside") {
    fs::create_directories(m_root);
    fs::create_directories(m_outside);
}

bool write_file(const fs::path& file, std::string_view bytes) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && written;
}

void empty_folder(const fs::path& folder) {
    const auto open = open_folder(AT_FDCWD, folder.c_str());
    require(open.valid(), "the scratch folder opens: " + folder.string());
    empty_open_folder(open.get());
}

void walk_tree(const fs::path& top, const std::function<void(const TreeEntry&)>& visit,
               std::string_view skipped) {
    const auto open = open_folder(AT_FDCWD, top.c_str());
    if (open.valid()) walk_folder(open.get(), {}, visit, skipped);
}

std::string file_bytes(const TreeEntry& entry) {
    const int fd = openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes(static_cast<std::size_t>(entry.status.st_size) + 1, '\0');
    std::size_t at = 0;
    for (ssize_t read_now; (read_now = read(fd, bytes.data() + at, bytes.size() - at)) > 0;) {
        at += static_cast<std::size_t>(read_now);
        if (at == bytes.size()) bytes.resize(bytes.size() * 2 + 64);
    }
    close(fd);
    bytes.resize(at);
    return bytes;
}

TreeContents tree_contents(const fs::path& top, std::string_view skipped) {
    TreeContents contents;
    walk_tree(
        top,
        [&](const TreeEntry& entry) {
            contents[entry.path] = entry.path == skipped ? "skipped" : describe(top, entry);
        },
        skipped);
    return contents;
}

TreeWitness::TreeWitness(const fs::path& top, std::string_view skipped) {
    const auto stamp = [this](const std::string& host_path, const struct stat& status) {
        m_stamps.push_back({host_path, status.st_dev, status.st_ino, status.st_ctim});
    };
    struct stat status {};
    if (lstat(top.c_str(), &status) == 0) stamp(top.string(), status);
    walk_tree(
        top,
        [&](const TreeEntry& entry) {
            if (entry.path != skipped) stamp(top.string() + "/" + entry.path, entry.status);
        },
        skipped);
}

bool TreeWitness::unchanged() const {
    return std::all_of(m_stamps.begin(), m_stamps.end(), [](const Stamp& stamp) {
        struct stat status {};
        return lstat(stamp.host_path.c_str(), &status) == 0 && status.st_dev == stamp.device &&
               status.st_ino == stamp.inode && status.st_ctim.tv_sec == stamp.changed.tv_sec &&
               status.st_ctim.tv_nsec == stamp.changed.tv_nsec;
    });
}

std::string tree_changes(const TreeContents& before, const TreeContents& after) {
    std::string changes;
    for (const auto& [path, content] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            changes += "\n  gone: " + path;
        } else if (now->second != content) {
            // Kind, permissions, time and attributes, and the start of the bytes.
            constexpr std::size_t shown = 160;
            changes += "\n  changed: " + path + "\n    from " + content.substr(0, shown) +
                       "\n    to   " + now->second.substr(0, shown);
        }
    }
    for (const auto& [path, content] : after) {
        if (!before.contains(path)) changes += "\n  new: " + path;
    }
    return changes;
}

}  // namespace fuzzing
