#include "platform/storage/host/host_storage.h"

#include "platform/storage/host/host_errors.h"
#include "platform/storage/host/host_names.h"
#include "platform/storage/host/host_status.h"
#include "platform/text/case_fold.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace platform::storage {
namespace {

// Past that many kept folders the cache starts afresh; each holds a descriptor.
constexpr std::size_t folder_limit = 64;

}  // namespace

using namespace host;

std::string HostStorage::Location::host_path() const {
    return join(folder->host_path, name);
}

Result<Descriptor, int> HostStorage::open_in_root(const std::string& host_path, int flags) const {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    const char* relative = host_path.empty() ? "." : host_path.c_str();
    for (;;) {
        const long fd = syscall(SYS_openat2, m_root->fd.get(), relative, &how, sizeof how);
        if (fd >= 0) return Descriptor(static_cast<int>(fd));
        // EAGAIN: a rename elsewhere raced the lookup; the kernel asks for another try.
        if (errno != EAGAIN && errno != EINTR) return errno;
    }
}

bool HostStorage::settled_missing(Location& location, std::u16string_view panel_name) {
    const std::u16string folded = text::fold_case(panel_name);
    // A folder without an index, or whose index holds the fold, is looked in as any.
    if (location.folder->kept) {
        const FolderIndex* last = m_index.last(location.folder->id);
        if (last == nullptr || last->may_hold(folded)) return false;
    }
    if (!location.folder_status) {
        struct stat status {};
        if (fstat(location.folder->fd.get(), &status) != 0) return false;
        location.folder_status = status;
    }
    FolderIndex* index = m_index.current(*location.folder_status);
    if (index == nullptr || index->may_hold(folded)) return false;
    location.index = index;
    location.looked_up = false;
    return true;
}

int HostStorage::find_name(Location& location, std::u16string_view panel_name, bool index_first) {
    const int folder = location.folder->fd.get();
    if (index_first && settled_missing(location, panel_name)) return ENOENT;
    if (read_status(folder, location.name.c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                    location.birth)) {
        location.exists = true;
        return 0;
    }
    const int error = errno;
    location.index = m_index.read(folder, location.folder_status);
    if (location.index == nullptr) return error;
    const std::u16string folded = text::fold_case(panel_name);
    if (!location.index->may_hold(folded)) return error;
    // A name the index holds may have gone since it was read.
    auto spelt = CaseIndex::spelling(folder, folded);
    if (!spelt || !read_status(folder, spelt->c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                               location.birth)) {
        return error;
    }
    location.name = std::move(*spelt);
    location.exists = true;
    return error;
}

Result<HostStorage::FolderRef> HostStorage::enter_folder(const FolderRef& parent,
                                                         std::u16string_view component,
                                                         std::string name, bool lookup_errors_count,
                                                         Status& status) {
    Location level;
    level.folder = parent;
    level.folder_status = status;
    level.name = std::move(name);
    status.reset();
    const int written_error = find_name(level, component);
    // As the whole path would have been looked up at once: a name as written that fails for
    // another reason than being missing fails the path.
    if (parent->as_written && written_error != 0 && written_error != ENOENT &&
        lookup_errors_count) {
        return path_error(written_error);
    }
    if (!level.exists) return Error::path_not_found;

    Folder child;
    child.host_path = join(parent->host_path, level.name);
    child.as_written = parent->as_written && written_error == 0;
    const mode_t kind = level.status.st_mode;
    if (S_ISDIR(kind)) {
        // One real folder down: beneath the parent, no link, no other file system.
        open_how how{};
        how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        how.resolve =
            RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
        long fd = -1;
        do {
            fd = syscall(SYS_openat2, parent->fd.get(), level.name.c_str(), &how, sizeof how);
        } while (fd < 0 && (errno == EAGAIN || errno == EINTR));
        if (fd >= 0) {
            child.fd = Descriptor(static_cast<int>(fd));
            // Watched before it is looked at, so that no change after goes untold.
            const bool keep = parent->kept && child.as_written;
            if (keep) child.watched = m_watch.watch(child.fd.get());
            // The folder opened, not the one looked at: the name may have changed in between.
            struct stat opened {};
            if (fstat(child.fd.get(), &opened) == 0) {
                status = opened;
                // Where the kernel tells, only a folder it tells of is kept.
                if (keep && (child.watched || !m_watch.active())) {
                    child.kept = true;
                    child.id = {opened.st_dev, opened.st_ino};
                    child.parent = parent;
                }
            }
            return FolderRef(std::make_shared<const Folder>(std::move(child)));
        }
        // Replaced meanwhile, or another file system: the lookup from the root decides.
    } else if (!S_ISLNK(kind)) {
        return Error::path_not_found;
    }
    // A link is followed from the root; what lies behind it is never kept.
    auto fd = open_in_root(child.host_path, O_PATH | O_DIRECTORY);
    if (!fd) return path_error(fd.error());
    child.fd = std::move(*fd);
    return FolderRef(std::make_shared<const Folder>(std::move(child)));
}

Result<HostStorage::FolderRef> HostStorage::child_folder(const FolderRef& parent,
                                                         std::u16string_view component,
                                                         bool lookup_errors_count, Status& status) {
    std::string name = host_name(component);
    std::string& key = m_folder_key;
    if (parent->kept) {
        key.assign(parent->host_path);
        if (!key.empty()) key += '/';
        key += name;
        if (const auto found = m_folders.find(key);
            found != m_folders.end() && found->second->parent == parent &&
            still_named(*parent, name, *found->second, status)) {
            return found->second;
        }
    }
    auto child = enter_folder(parent, component, std::move(name), lookup_errors_count, status);
    if (child && (*child)->kept) {
        if (m_folders.size() >= folder_limit) m_folders.clear();
        m_folders.insert_or_assign((*child)->host_path, *child);
    }
    return child;
}

bool HostStorage::still_named(const Folder& parent, const std::string& name, const Folder& kept,
                              Status& status) {
    // Every folder moved or removed before the request began was told, and forgotten. Its
    // status is read where needed.
    if (kept.watched) {
        status.reset();
        return true;
    }
    // The name still stands for the folder kept, whose inode number no other folder can take
    // while it is held open: one removed, renamed, moved out of the root or replaced, here or
    // on the host, is looked up afresh.
    struct stat current {};
    if (fstatat(parent.fd.get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(current.st_mode) || FileId{current.st_dev, current.st_ino} != kept.id) {
        return false;
    }
    status = current;
    return true;
}

void HostStorage::check_kept_folders() {
    if (m_watch.active()) {
        if (m_watch.folders_moved()) forget_folders();
    } else if (m_checks == FolderChecks::watched_when_busy &&
               ++m_requests == requests_before_watching) {
        start_watching();
    }
}

void HostStorage::start_watching() {
    host::FolderWatch watch(m_root->fd.get());
    // Every folder kept under a watch lies below the root's, which is never let go of.
    if (!watch.watch(m_root->fd.get())) return;
    m_watch = std::move(watch);
    forget_folders();
}

Result<HostStorage::FolderRef> HostStorage::open_folder(const PanelPath& path, std::size_t count,
                                                        Status& status) {
    status.reset();
    FolderRef folder = m_root;
    const auto& components = path.components();
    for (std::size_t i = 0; i < count; ++i) {
        auto child = child_folder(folder, components[i], true, status);
        if (!child) return child.error();
        folder = std::move(*child);
    }
    return folder;
}

Result<HostStorage::Location> HostStorage::locate(const PanelPath& path, bool index_first) {
    check_kept_folders();
    return find_location(path, index_first);
}

std::pair<Result<HostStorage::Location>, Result<HostStorage::Location>> HostStorage::locate_pair(
    const PanelPath& first, const PanelPath& second, bool second_index_first,
    bool first_described) {
    check_kept_folders();
    auto first_location = find_location(first, false, first_described);
    return {std::move(first_location), find_location(second, second_index_first)};
}

Result<HostStorage::Location> HostStorage::find_location(const PanelPath& path, bool index_first,
                                                         bool described) {
    const std::size_t count = path.components().size();
    Location location;
    auto folder = open_folder(path, count == 0 ? 0 : count - 1, location.folder_status);
    if (!folder) return folder.error();
    location.folder = std::move(*folder);
    location.name = host_name(path.name());
    // The folder is the listing's own, checked this request to stand where it stood, and no
    // name in it changed since: the entry is a regular file, which a device or a pipe could
    // only take the place of through a change the watch tells.
    if (described && m_described && m_described->folder == location.folder &&
        m_described->wakes == m_watch.wakes() && m_described->name == location.name) {
        location.exists = true;
        location.status = m_described->status;
        location.birth = m_described->birth;
        location.described = true;
        return location;
    }
    find_name(location, path.name(), index_first);
    return location;
}

}  // namespace platform::storage
