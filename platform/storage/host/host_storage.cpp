#include "platform/storage/host/host_storage.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace platform::storage {
namespace {

constexpr const char* attribute_name = "user.ce.attributes";
// Folders whose name index is kept; past that the cache starts afresh.
constexpr std::size_t index_limit = 256;

Error from_errno(int error) {
    switch (error) {
        case 0:
            return Error::none;
        case ENOENT:
            return Error::file_not_found;
        case ENOTDIR:
        case ELOOP:
            return Error::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EXDEV:
            return Error::access_denied;
        case EEXIST:
            return Error::already_exists;
        case ENOTEMPTY:
            return Error::folder_not_empty;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Error::disk_full;
        case EROFS:
            return Error::write_protect;
        case ENAMETOOLONG:
            return Error::name_too_long;
        case EMFILE:
        case ENFILE:
            return Error::too_many_open_files;
        case ENOMEM:
            return Error::not_enough_memory;
        case EBUSY:
        case ETXTBSY:
            return Error::sharing_violation;
        case ENOTSUP:
            return Error::not_supported;
        default:
            return Error::general_failure;
    }
}

// A folder missing on the way makes the path missing, not the file.
Error path_error(int error) {
    return error == ENOENT ? Error::path_not_found : from_errno(error);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + '/' + name;
}

// Descriptors are reopened and their attributes reached through the process's own fd links.
std::string fd_link(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

std::int64_t modified_ns(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
           status.st_mtim.tv_nsec;
}

// The panel's name for a host name, when the panel can name it at all.
std::optional<std::u16string> panel_name(const std::string& host_name) {
    std::u16string name = text::from_utf8(host_name);
    if (text::to_utf8(name) != host_name || !is_valid_name(name)) return std::nullopt;
    return name;
}

std::string host_name(std::u16string_view panel_name) {
    return text::to_utf8(panel_name);
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// The names of a folder in byte order.
Result<std::vector<std::string>, int> read_names(int folder) {
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(fd));
    if (!directory) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* item = readdir(directory.get());
        if (item == nullptr) break;
        const std::string_view name = item->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) return errno;
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<DWORD> stored_attributes(const std::string& link) {
    std::array<unsigned char, 4> bytes{};
    if (getxattr(link.c_str(), attribute_name, bytes.data(), bytes.size()) !=
        static_cast<ssize_t>(bytes.size())) {
        return std::nullopt;
    }
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
}

int store_word(int fd, DWORD word) {
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
        static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    return setxattr(fd_link(fd).c_str(), attribute_name, bytes.data(), bytes.size(), 0) == 0
               ? 0
               : errno;
}

DWORD attributes_of(const struct stat& status, std::optional<DWORD> stored) {
    if (S_ISDIR(status.st_mode)) {
        return stored ? *stored | FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_DIRECTORY;
    }
    if (stored) return *stored & ~FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | ((status.st_mode & S_IWUSR) != 0 ? 0 : FILE_ATTRIBUTE_READONLY);
}

bool same_file(const struct stat& left, const struct stat& right) {
    return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
}

// Host programs can only write what the attribute word allows.
int match_read_only(int fd, const struct stat& status, bool read_only) {
    const mode_t mode = read_only ? status.st_mode & ~mode_t{0222} : status.st_mode | S_IWUSR;
    if ((mode & 07777) == (status.st_mode & 07777)) return 0;
    return chmod(fd_link(fd).c_str(), mode & 07777) == 0 ? 0 : errno;
}

class HostContent final : public FileContent {
public:
    explicit HostContent(Descriptor fd) : m_fd(std::move(fd)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override {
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

    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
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

    Result<std::uint64_t> size() const override {
        struct stat status {};
        if (fstat(m_fd.get(), &status) != 0) return from_errno(errno);
        return static_cast<std::uint64_t>(status.st_size);
    }

    Error resize(std::uint64_t size) override {
        return ftruncate(m_fd.get(), static_cast<off_t>(size)) == 0 ? Error::none
                                                                    : from_errno(errno);
    }

    Error finish() override { return from_errno(m_fd.close()); }

private:
    Descriptor m_fd;
};

// Copies what is left of one descriptor to another: inside the kernel where it can.
int copy_bytes(int from, int to) {
    for (;;) {
        const ssize_t count = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (count > 0) continue;
        if (count == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return errno;
        }
        break;
    }
    std::array<std::byte, 64 * 1024> buffer;
    for (;;) {
        const ssize_t count = read(from, buffer.data(), buffer.size());
        if (count == 0) return 0;
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = write(to, buffer.data() + written, count - written);
            if (step < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            written += step;
        }
    }
}

}  // namespace

std::string HostStorage::Location::host_path() const {
    return join(folder_path, name);
}

Result<std::unique_ptr<HostStorage>, std::string> HostStorage::open(
    const std::filesystem::path& root) {
    const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "the panel's root folder " + root.string() +
               " cannot be used: " + std::strerror(errno);
    }
    auto storage = std::make_unique<HostStorage>(Passkey{}, Descriptor(fd));
    if (const auto probe = storage->open_in_root("", O_PATH | O_DIRECTORY); !probe) {
        return "the panel's root folder " + root.string() +
               " cannot be confined (openat2 needs Linux 5.6 or later): " +
               std::strerror(probe.error());
    }
    return storage;
}

HostStorage::HostStorage(Passkey, Descriptor root) : m_root(std::move(root)) {}

HostStorage::~HostStorage() = default;

Result<Descriptor, int> HostStorage::open_in_root(const std::string& host_path, int flags) const {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    const char* relative = host_path.empty() ? "." : host_path.c_str();
    for (;;) {
        const long fd = syscall(SYS_openat2, m_root.get(), relative, &how, sizeof how);
        if (fd >= 0) return Descriptor(static_cast<int>(fd));
        // EAGAIN: a rename elsewhere raced the lookup; the kernel asks for another try.
        if (errno != EAGAIN && errno != EINTR) return errno;
    }
}

HostStorage::FolderIndex* HostStorage::current_index(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return nullptr;
    const auto found = m_indexes.find({status.st_dev, status.st_ino});
    if (found == m_indexes.end() || found->second.modified != modified_ns(status)) return nullptr;
    return &found->second;
}

const HostStorage::FolderIndex* HostStorage::folder_index(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return nullptr;
    const FolderId id{status.st_dev, status.st_ino};
    if (const auto found = m_indexes.find(id);
        found != m_indexes.end() && found->second.modified == modified_ns(status)) {
        return &found->second;
    }
    const auto names = read_names(folder);
    if (!names) return nullptr;
    if (m_indexes.size() >= index_limit) m_indexes.clear();
    FolderIndex& index = m_indexes[id];
    index.modified = modified_ns(status);
    index.by_key.clear();
    for (const auto& name : *names) {
        if (const auto panel = panel_name(name))
            index.by_key.emplace(text::fold_case(*panel), name);
    }
    return &index;
}

void HostStorage::note_change(FolderIndex* index, int folder, const std::string& name, bool added) {
    if (index == nullptr) return;
    struct stat status {};
    const auto panel = panel_name(name);
    if (fstat(folder, &status) != 0 || !panel) {
        index->modified = -1;  // no longer trusted
        return;
    }
    const std::u16string key = text::fold_case(*panel);
    if (added) {
        index->by_key.emplace(key, name);
    } else if (const auto found = index->by_key.find(key);
               found != index->by_key.end() && found->second == name) {
        index->by_key.erase(found);
    }
    index->modified = modified_ns(status);
}

std::optional<std::string> HostStorage::find_name(int folder, const std::string& name,
                                                  std::u16string_view panel_name) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return name;
    const FolderIndex* index = folder_index(folder);
    if (index == nullptr) return std::nullopt;
    const auto found = index->by_key.find(text::fold_case(panel_name));
    if (found == index->by_key.end()) return std::nullopt;
    return found->second;
}

Result<Descriptor> HostStorage::open_folder_walking(const PanelPath& folder,
                                                    std::string& folder_path) {
    folder_path.clear();
    auto current = open_in_root("", O_PATH | O_DIRECTORY);
    if (!current) return path_error(current.error());
    for (const auto& component : folder.components()) {
        const auto found = find_name(current->get(), host_name(component), component);
        if (!found) return Error::path_not_found;
        folder_path = join(folder_path, *found);
        auto next = open_in_root(folder_path, O_PATH | O_DIRECTORY);
        if (!next) return path_error(next.error());
        current = std::move(next);
    }
    return std::move(*current);
}

Result<HostStorage::Location> HostStorage::locate(const PanelPath& path) {
    Location location;
    const auto& components = path.components();
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        location.folder_path = join(location.folder_path, host_name(components[i]));
    }
    // The folder as written is found in one step; only a folder named in another case than
    // the host's is looked up level by level.
    auto folder = open_in_root(location.folder_path, O_PATH | O_DIRECTORY);
    if (folder) {
        location.folder = std::move(*folder);
    } else if (folder.error() == ENOENT) {
        auto walked = open_folder_walking(path.parent(), location.folder_path);
        if (!walked) return walked.error();
        location.folder = std::move(*walked);
    } else {
        return path_error(folder.error());
    }
    const std::string typed = host_name(path.name());
    const auto found = find_name(location.folder.get(), typed, path.name());
    location.exists = found.has_value();
    location.name = found ? *found : typed;
    return location;
}

std::optional<Entry> HostStorage::describe(const std::string& host_path,
                                           const std::string& name) const {
    const auto fd = open_in_root(host_path, O_PATH);
    if (!fd) return std::nullopt;
    struct stat status {};
    if (fstat(fd->get(), &status) != 0) return std::nullopt;
    // Pipes, sockets and device nodes are no entries of the panel's.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    const auto panel = panel_name(name);
    if (!panel) return std::nullopt;
    const DWORD attributes = attributes_of(status, stored_attributes(fd_link(fd->get())));
    const std::uint64_t size = S_ISREG(status.st_mode) ? status.st_size : 0;
    return Entry{*panel, attributes, size};
}

Result<Entry> HostStorage::stat(const PanelPath& path) {
    if (path.is_root()) return Entry{u"", FILE_ATTRIBUTE_DIRECTORY, 0};
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    auto entry = describe(location->host_path(), location->name);
    if (!entry) return Error::file_not_found;
    return std::move(*entry);
}

Result<std::vector<Entry>> HostStorage::list_folder(const PanelPath& folder) {
    std::string folder_path;
    if (!folder.is_root()) {
        const auto location = locate(folder);
        if (!location || !location->exists) return Error::path_not_found;
        folder_path = location->host_path();
    }
    const auto fd = open_in_root(folder_path, O_PATH | O_DIRECTORY);
    if (!fd) return path_error(fd.error());
    const auto names = read_names(fd->get());
    if (!names) return path_error(names.error());
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (const auto& name : *names) {
        if (auto entry = describe(join(folder_path, name), name)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

Error HostStorage::make_folder(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder.get();
    FolderIndex* index = current_index(folder);
    if (mkdirat(folder, location->name.c_str(), 0777) != 0) return path_error(errno);
    note_change(index, folder, location->name, true);
    return Error::none;
}

Error HostStorage::make_file(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder.get();
    FolderIndex* index = current_index(folder);
    Descriptor fd(openat(folder, location->name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return path_error(errno);
    note_change(index, folder, location->name, true);
    return from_errno(fd.close());
}

Result<Descriptor> HostStorage::open_regular(const Location& location, int flags) const {
    const auto fd = open_in_root(location.host_path(), O_PATH);
    if (!fd) return from_errno(fd.error());
    struct stat status {};
    if (fstat(fd->get(), &status) != 0) return from_errno(errno);
    if (!S_ISREG(status.st_mode)) return Error::access_denied;
    Descriptor reopened(::open(fd_link(fd->get()).c_str(), flags | O_CLOEXEC | O_NOCTTY));
    if (!reopened.valid()) return from_errno(errno);
    return reopened;
}

Result<std::unique_ptr<FileContent>> HostStorage::open_content(const PanelPath& path,
                                                               bool writable) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    auto fd = open_regular(*location, writable ? O_RDWR : O_RDONLY);
    if (!fd) return fd.error();
    return std::unique_ptr<FileContent>(std::make_unique<HostContent>(std::move(*fd)));
}

Error HostStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const auto fd = open_in_root(location->host_path(), O_PATH);
    if (!fd) return from_errno(fd.error());
    struct stat status {};
    if (fstat(fd->get(), &status) != 0) return from_errno(errno);
    if (const int stored = store_word(fd->get(), attributes); stored != 0) {
        return from_errno(stored);
    }
    if (!S_ISREG(status.st_mode)) return Error::none;
    return from_errno(
        match_read_only(fd->get(), status, (attributes & FILE_ATTRIBUTE_READONLY) != 0));
}

Error HostStorage::remove_entry(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const int folder = location->folder.get();
    struct stat status {};
    if (fstatat(folder, location->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return from_errno(errno);
    }
    FolderIndex* index = current_index(folder);
    // A symbolic link goes itself; what it points at stays.
    const int flags = S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0;
    if (unlinkat(folder, location->name.c_str(), flags) != 0) return from_errno(errno);
    note_change(index, folder, location->name, false);
    return Error::none;
}

Error HostStorage::copy_content(const PanelPath& from, const PanelPath& to) {
    const auto source_location = locate(from);
    if (!source_location) return source_location.error();
    if (!source_location->exists) return Error::file_not_found;
    const auto source = open_regular(*source_location, O_RDONLY);
    if (!source) return source.error();
    struct stat source_status {};
    if (fstat(source->get(), &source_status) != 0) return from_errno(errno);

    const auto target_location = locate(to);
    if (!target_location) return target_location.error();
    Descriptor target;
    if (target_location->exists) {
        auto opened = open_regular(*target_location, O_WRONLY);
        if (!opened) return opened.error();
        struct stat target_status {};
        if (fstat(opened->get(), &target_status) != 0) return from_errno(errno);
        // Another name for the source, through a link: emptying it would lose the bytes.
        if (same_file(source_status, target_status)) return Error::sharing_violation;
        if (ftruncate(opened->get(), 0) != 0) return from_errno(errno);
        target = std::move(*opened);
    } else {
        const int folder = target_location->folder.get();
        FolderIndex* index = current_index(folder);
        target = Descriptor(openat(folder, target_location->name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!target.valid()) return path_error(errno);
        note_change(index, folder, target_location->name, true);
    }

    if (const int copied = copy_bytes(source->get(), target.get()); copied != 0) {
        return from_errno(copied);
    }
    if (const auto word = stored_attributes(fd_link(source->get()))) {
        if (const int stored = store_word(target.get(), *word); stored != 0) {
            return from_errno(stored);
        }
    } else if (fremovexattr(target.get(), attribute_name) != 0 && errno != ENODATA) {
        return from_errno(errno);
    }
    if (fchmod(target.get(), source_status.st_mode & 0777) != 0) return from_errno(errno);
    return from_errno(target.close());
}

std::optional<std::filesystem::path> HostStorage::host_location(const PanelPath& path) {
    std::string host_path;
    if (!path.is_root()) {
        const auto location = locate(path);
        if (!location || !location->exists) return std::nullopt;
        host_path = location->host_path();
    }
    // The path the kernel resolved inside the root, so that a link cannot lead a host program
    // outside it.
    const auto fd = open_in_root(host_path, O_PATH);
    if (!fd) return std::nullopt;
    std::error_code error;
    auto resolved = std::filesystem::read_symlink(fd_link(fd->get()), error);
    if (error) return std::nullopt;
    return resolved;
}

}  // namespace platform::storage
