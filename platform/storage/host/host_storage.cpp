#include "platform/storage/host/host_storage.h"

#include "platform/storage/host/attribute_word.h"
#include "platform/storage/host/file_copy.h"
#include "platform/storage/host/host_content.h"
#include "platform/storage/host/host_errors.h"
#include "platform/storage/host/host_names.h"
#include "platform/storage/host/host_status.h"
#include "platform/storage/host/read_only.h"
#include "platform/storage/host/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::storage {
namespace {

// How deep the search for temporaries left behind goes.
constexpr int max_folder_depth = 64;

}  // namespace

using namespace host;

Result<std::unique_ptr<HostStorage>, std::string> HostStorage::open(
    const std::filesystem::path& root, FolderChecks checks, Access access) {
    const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "the panel's root folder " + root.string() +
               " cannot be used: " + std::strerror(errno);
    }
    std::unique_ptr<HostStorage> storage;
    if (access == Access::read_only) {
        storage = std::make_unique<ReadOnly>(Passkey{}, Descriptor(fd), checks);
    } else {
        storage = std::make_unique<HostStorage>(Passkey{}, Descriptor(fd), checks);
    }
    if (const auto probe = storage->open_in_root("", O_PATH | O_DIRECTORY); !probe) {
        // Only a kernel without openat2 is to blame for ENOSYS; anything else is the folder's.
        return "the panel's root folder " + root.string() +
               " cannot be used: " + std::strerror(probe.error()) +
               (probe.error() == ENOSYS ? " (confining it needs openat2, Linux 5.6 or later)" : "");
    }
    auto lock = RootLock::take(storage->m_root->fd.get(), root, access);
    if (!lock) return lock.error();
    storage->m_lock = std::move(*lock);
    storage->clean_up();
    return storage;
}

void HostStorage::clean_up() {
    // Held shared by another storage, the root may have temporaries still being written.
    if (!m_lock.exclusive()) return;
    if (const auto mount = mount_of(m_root->fd.get())) {
        remove_temporaries(m_root->fd.get(), *mount, max_folder_depth);
    }
}

HostStorage::HostStorage(Passkey, Descriptor root, FolderChecks checks) : m_checks(checks) {
    Folder folder;
    if (struct stat status{}; fstat(root.get(), &status) == 0) {
        folder.id = {status.st_dev, status.st_ino};
    }
    folder.fd = std::move(root);
    folder.kept = true;
    m_root = std::make_shared<const Folder>(std::move(folder));
    if (m_checks == FolderChecks::watched) start_watching();
}

HostStorage::~HostStorage() = default;

Result<Entry> HostStorage::describe(const Folder& folder, const std::string& name,
                                    const struct stat& status, std::int64_t birth) {
    const auto panel = panel_name(name);
    if (!panel) return Error::file_not_found;
    struct stat resolved = status;
    std::optional<DWORD> word;
    FileTimes times;
    if (S_ISLNK(status.st_mode)) {
        const auto fd = open_in_root(join(folder.host_path, name), O_PATH);
        std::int64_t target_birth = -1;
        if (!fd || !read_status(fd->get(), "", AT_EMPTY_PATH, resolved, target_birth)) {
            return Error::file_not_found;
        }
        word = m_words.stored(resolved, fd->get(), {});
        times = times_of(resolved, target_birth);
    } else if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        word = m_words.stored(status, folder.fd.get(), name);
        times = times_of(status, birth);
    }
    // Pipes, sockets and device nodes are no entries of the panel's.
    if (!S_ISREG(resolved.st_mode) && !S_ISDIR(resolved.st_mode)) return Error::file_not_found;
    const std::uint64_t size = S_ISREG(resolved.st_mode) ? resolved.st_size : 0;
    return Entry{*panel, attributes_of(resolved, word), size, times};
}

Result<Entry> HostStorage::describe(const Location& location) {
    if (!location.exists) return Error::file_not_found;
    return describe(*location.folder, location.name, location.status, location.birth);
}

Result<Entry> HostStorage::stat(const PanelPath& path) {
    if (path.is_root()) return Entry{u"", FILE_ATTRIBUTE_DIRECTORY, 0, {}};
    const auto location = locate(path);
    if (!location) return location.error();
    return describe(*location);
}

// A folder's names read at once, in one buffer, and each described only when reached: what a
// listing holds is a few bytes a name besides the name.
class HostStorage::FolderListing final : public Listing {
public:
    FolderListing(HostStorage& storage, PanelPath path, FolderRef folder, FolderNames names)
        : m_storage(storage),
          m_path(std::move(path)),
          m_folder(std::move(folder)),
          m_names(std::move(names)) {}

    std::optional<Entry> next() override {
        while (m_folder && m_next < m_names.size()) {
            const std::string name = m_names[m_next++];
            struct stat status {};
            std::int64_t birth = -1;
            if (!read_status(m_folder->fd.get(), name.c_str(), AT_SYMLINK_NOFOLLOW, status,
                             birth)) {
                continue;
            }
            if (auto entry = m_storage.describe(*m_folder, name, status, birth)) {
                if (m_folder->watched) {
                    m_storage.m_described =
                        Described{m_folder, name, status, birth, m_storage.m_watch.wakes()};
                }
                return std::move(*entry);
            }
        }
        return std::nullopt;
    }

    // As every request, through folders checked again on the way; a folder no longer there
    // ends the listing.
    void resume() override {
        if (!m_folder) return;
        auto folder = m_storage.listed_folder(m_path);
        m_folder = folder ? std::move(*folder) : nullptr;
    }

private:
    HostStorage& m_storage;
    PanelPath m_path;
    FolderRef m_folder;  // kept open for the names still to come
    FolderNames m_names;
    std::size_t m_next = 0;
};

Result<HostStorage::FolderRef> HostStorage::listed_folder(const PanelPath& folder) {
    if (folder.is_root()) return m_root;
    check_kept_folders();
    Status status;
    const auto parent = open_folder(folder, folder.components().size() - 1, status);
    if (!parent) return Error::path_not_found;
    return child_folder(*parent, folder.name(), false, status);
}

Result<std::unique_ptr<Listing>> HostStorage::open_listing(const PanelPath& folder) {
    auto listed = listed_folder(folder);
    if (!listed) return listed.error();
    auto names = read_names((*listed)->fd.get());
    if (!names) return path_error(names.error());
    // A search this large is followed by as many requests: the watch pays from here. The folder
    // is found again under it on the listing's next step.
    if (m_checks == FolderChecks::watched_when_busy && !m_watch.active() &&
        names->size() >= names_worth_watching) {
        start_watching();
    }
    return std::unique_ptr<Listing>(
        std::make_unique<FolderListing>(*this, folder, std::move(*listed), std::move(*names)));
}

Error HostStorage::make_folder(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder->fd.get();
    if (const Error struck_call = injected(StoreCall::create); struck_call != Error::none) {
        return struck_call;
    }
    if (mkdirat(folder, location->name.c_str(), 0777) != 0) return path_error(errno);
    forget_folders();
    note_change(location->index, folder, location->folder_status, location->name,
                NameChange::added);
    return Error::none;
}

Result<std::unique_ptr<FileContent>> HostStorage::make_file(const PanelPath& path,
                                                            DWORD attributes) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (location->exists) return Error::already_exists;
    const int folder = location->folder->fd.get();
    if (const Error struck_call = injected(StoreCall::create); struck_call != Error::none) {
        return struck_call;
    }
    Descriptor fd(openat(folder, location->name.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return path_error(errno);
    note_change(location->index, folder, location->folder_status, location->name,
                NameChange::added);
    // The word goes on the file made, through its descriptor.
    if (const Error described = describe_made(fd.get(), attributes); described != Error::none) {
        // Only the file made goes: the name may stand for another file by now.
        if (struct stat made{}, named{};
            fstat(fd.get(), &made) == 0 &&
            fstatat(folder, location->name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(made, named) && unlinkat(folder, location->name.c_str(), 0) == 0) {
            note_change(location->index, folder, location->folder_status, location->name,
                        NameChange::removed);
        }
        return described;
    }
    return std::unique_ptr<FileContent>(std::make_unique<HostContent>(std::move(fd), fault_plan()));
}

Error HostStorage::describe_made(int fd, DWORD attributes) {
    // A file without a word reads as a plain archive file.
    if (attributes == FILE_ATTRIBUTE_ARCHIVE) return Error::none;
    if (const Error struck_call = injected(StoreCall::metadata); struck_call != Error::none) {
        return struck_call;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) return from_errno(errno);
    m_words.forget(status);
    if (const int stored = store_word(fd, attributes); stored != 0) return from_errno(stored);
    return from_errno(match_read_only(fd, status, (attributes & FILE_ATTRIBUTE_READONLY) != 0));
}

Result<HostStorage::Opened> HostStorage::open_regular(const Location& location, int flags) const {
    // Nothing waits on a pipe put in a file's place, and no terminal becomes ours.
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Opened opened;
    const bool link = S_ISLNK(location.status.st_mode);
    if (link) {
        const auto found = open_in_root(location.host_path(), O_PATH);
        if (!found) return from_errno(found.error());
        struct stat status {};
        if (fstat(found->get(), &status) != 0) return from_errno(errno);
        if (S_ISDIR(status.st_mode)) return Error::access_denied;
        if (!S_ISREG(status.st_mode)) return Error::file_not_found;
        // The file the link led to, reopened through the descriptor that found it.
        opened.fd = Descriptor(::open(fd_link(found->get()).c_str(), flags));
    } else {
        if (S_ISDIR(location.status.st_mode)) return Error::access_denied;
        if (!S_ISREG(location.status.st_mode)) return Error::file_not_found;
        opened.fd = Descriptor(
            openat(location.folder->fd.get(), location.name.c_str(), flags | O_NOFOLLOW));
    }
    if (!opened.fd.valid()) return from_errno(errno);
    // What was opened, not what was looked at: a name swapped meanwhile for a pipe, a device
    // or another file is refused.
    if (fstat(opened.fd.get(), &opened.status) != 0) return from_errno(errno);
    if (!S_ISREG(opened.status.st_mode)) return Error::file_not_found;
    if (!link && !same_file(opened.status, location.status)) return Error::file_not_found;
    return opened;
}

Result<std::unique_ptr<FileContent>> HostStorage::open_content(const PanelPath& path,
                                                               bool writable) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    auto opened = open_regular(*location, writable ? O_RDWR : O_RDONLY);
    if (!opened) return opened.error();
    return std::unique_ptr<FileContent>(
        std::make_unique<HostContent>(std::move(opened->fd), fault_plan()));
}

Error HostStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const auto fd = open_in_root(location->host_path(), O_PATH);
    if (!fd) return from_errno(fd.error());
    struct stat status {};
    if (fstat(fd->get(), &status) != 0) return from_errno(errno);
    if (const Error struck_call = injected(StoreCall::metadata); struck_call != Error::none) {
        return struck_call;
    }
    m_words.forget(status);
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
    const int folder = location->folder->fd.get();
    FolderIndex* index = location->index != nullptr ? location->index : m_index.current(folder);
    // A symbolic link goes itself; what it points at stays.
    const mode_t kind = location->status.st_mode;
    if (unlinkat(folder, location->name.c_str(), S_ISDIR(kind) ? AT_REMOVEDIR : 0) != 0) {
        return from_errno(errno);
    }
    if (S_ISDIR(kind) || S_ISLNK(kind)) forget_folders();
    m_words.forget(location->status);
    note_change(index, folder, location->folder_status, location->name, NameChange::removed);
    return Error::none;
}

std::optional<HostStorage::FileId> HostStorage::file_id(const Location& location) const {
    if (!S_ISLNK(location.status.st_mode)) {
        return FileId{location.status.st_dev, location.status.st_ino};
    }
    const auto fd = open_in_root(location.host_path(), O_PATH);
    struct stat status {};
    if (!fd || fstat(fd->get(), &status) != 0) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

FolderIndex* HostStorage::index_before_change(const Location& location) {
    if (location.index != nullptr) return location.index;
    return location.folder_status ? m_index.current(*location.folder_status) : nullptr;
}

void HostStorage::note_change(FolderIndex* index, int folder, const Status& before,
                              const std::string& name, NameChange change) {
    if (index == nullptr) return;
    struct stat after {};
    const bool read = fstat(folder, &after) == 0;
    CaseIndex::note_change(*index, read ? &after : nullptr, name, change);
    if (read && before) m_words.keep_across_change(*before, after);
}

void HostStorage::placed(const Location& location, FolderIndex* index) {
    if (location.exists) m_words.forget(location.status);
    note_change(index, location.folder->fd.get(), location.folder_status, location.name,
                location.exists ? NameChange::replaced : NameChange::added);
}

Result<HostStorage::Opened> HostStorage::open_source(Result<Location>& source,
                                                     const PanelPath& path) {
    if (!source) return source.error();
    if (source->described) {
        auto opened = open_regular(*source, O_RDONLY);
        // The same file unchanged since described, its word too: writing one moves the change
        // time. Anything else, a file gone, replaced or written since, is looked up as any.
        if (opened && nanoseconds(opened->status.st_ctim) == nanoseconds(source->status.st_ctim)) {
            source->status = opened->status;
            return opened;
        }
        source = locate(path);
        if (!source) return source.error();
    }
    if (!source->exists) return Error::file_not_found;
    return open_regular(*source, O_RDONLY);
}

Error HostStorage::copy_content(const PanelPath& from, const PanelPath& to,
                                const CopyRules& rules) {
    // A target the index does not know is most likely new: putting the copy in place tells.
    // A source the search just described is opened and checked instead of looked up again.
    auto [source, target] = locate_pair(from, to, true, true);
    std::optional<Result<Opened>> opened;
    if (source && source->described) opened = open_source(source, from);
    const auto entry_at = [this](const Result<Location>& location) -> Result<Entry> {
        if (!location) return location.error();
        return describe(*location);
    };
    const Result<Entry> source_entry = entry_at(source);
    const Result<Entry> target_entry = entry_at(target);
    if (const Error refused = rules.check(source_entry, target_entry); refused != Error::none) {
        return refused;
    }
    if (!opened) opened = open_source(source, from);
    const auto& input = *opened;
    if (!input) return input.error();
    const struct stat& source_status = input->status;
    // Another name for the source, through a link: the copy would stand in for the file itself.
    const auto is_source = [&](const Location& location) {
        const auto id = file_id(location);
        return id && *id == FileId{source_status.st_dev, source_status.st_ino};
    };
    if (target->exists && is_source(*target)) return Error::sharing_violation;
    // The copy a boot before made, as the next boot finds it: nothing to write.
    if (target->exists && S_ISREG(target->status.st_mode) &&
        target_entry->attributes == source_entry->attributes &&
        target->status.st_size == source_status.st_size &&
        nanoseconds(target->status.st_mtim) == nanoseconds(source_status.st_mtim)) {
        const auto held = open_regular(*target, O_RDONLY);
        if (held &&
            same_bytes(input->fd.get(), held->fd.get(), source_status.st_size, m_compared)) {
            return Error::none;
        }
    }
    // A word equal to what the host's permissions tell needs no attribute of its own.
    std::optional<DWORD> word = source_entry->attributes;
    if (*word == attributes_of(source_status, std::nullopt)) word.reset();

    const int folder = target->folder->fd.get();
    FaultPlan* const plan = fault_plan().get();
    auto copy = Temporary::create(folder, source_status.st_mode & 0777, target->exists, plan);
    if (!copy) return path_error(copy.error());
    if (const int copied = copy_bytes(input->fd.get(), copy->fd(), source_status, plan);
        copied != 0) {
        return from_errno(copied);
    }
    if (const int error = copy->describe_as(word, source_status.st_mtim); error != 0) {
        return from_errno(error);
    }
    FolderIndex* index = index_before_change(*target);
    int installed = copy->place(folder, target->name, target->exists);
    if (installed == EEXIST && !target->looked_up) {
        // Made on the host since the index was read: copied onto as any existing target.
        target = locate(to);
        if (const Error refused = rules.check(source_entry, entry_at(target));
            refused != Error::none) {
            return refused;
        }
        if (!target || !target->exists) return path_error(installed);
        if (is_source(*target)) return Error::sharing_violation;
        index = index_before_change(*target);
        installed = copy->place(folder, target->name, true);
    }
    if (installed != 0) return from_errno(installed);
    placed(*target, index);
    return Error::none;
}

Result<std::unique_ptr<FileContent>> HostStorage::empty_anew(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    const auto old = open_regular(*location, O_PATH);
    if (!old) return old.error();
    const std::optional<DWORD> word = m_words.read(old->fd.get(), {});
    FaultPlan* const plan = fault_plan().get();
    const int folder = location->folder->fd.get();
    auto emptied = Temporary::create(folder, old->status.st_mode & 07777, true, plan);
    if (!emptied) return path_error(emptied.error());
    if (word) {
        const timespec now{.tv_sec = 0, .tv_nsec = UTIME_NOW};
        if (const int error = emptied->describe_as(word, now); error != 0) {
            return from_errno(error);
        }
    }
    // Written through from now on: the name, looked up again, could lead to another file.
    Descriptor content(fcntl(emptied->fd(), F_DUPFD_CLOEXEC, 0));
    if (!content.valid()) return from_errno(errno);
    FolderIndex* const index = index_before_change(*location);
    if (const int error = emptied->place(folder, location->name, true); error != 0) {
        return from_errno(error);
    }
    m_words.forget(old->status);
    placed(*location, index);
    return std::unique_ptr<FileContent>(
        std::make_unique<HostContent>(std::move(content), fault_plan()));
}

Error HostStorage::replace_entry(const PanelPath& replaced, const PanelPath& replacement) {
    const auto [source, target] = locate_pair(replacement, replaced, false);
    if (!source) return source.error();
    if (!target) return target.error();
    if (!source->exists || !target->exists) return Error::file_not_found;
    const int source_folder = source->folder->fd.get();
    const int target_folder = target->folder->fd.get();
    FolderIndex* const source_index = index_before_change(*source);
    FolderIndex* const target_index = index_before_change(*target);
    if (const Error struck_call = injected(StoreCall::rename); struck_call != Error::none) {
        return struck_call;
    }
    // Two names of one file: a rename between them would keep both.
    const bool same = same_file(source->status, target->status);
    const int moved =
        same ? unlinkat(source_folder, source->name.c_str(), 0)
             : renameat(source_folder, source->name.c_str(), target_folder, target->name.c_str());
    if (moved != 0) return from_errno(errno);
    if (S_ISLNK(target->status.st_mode)) forget_folders();
    note_change(source_index, source_folder, source->folder_status, source->name,
                NameChange::removed);
    placed(*target, target_index);
    return Error::none;
}

Error HostStorage::move_entry(const PanelPath& from, const PanelPath& to) {
    // A target the index does not know is most likely free: the rename tells.
    const auto [source, target] = locate_pair(from, to, true);
    if (!source) return source.error();
    if (!source->exists) return Error::file_not_found;
    if (!target) return target.error();
    std::string target_name = target->name;
    if (target->exists) {
        // The source itself, found through the index, takes the new spelling; any other entry
        // stays, even one whose host name differs from the source's only in case.
        if (target->host_path() != source->host_path()) return Error::already_exists;
        target_name = host_name(to.name());
        // Already spelt so on the host.
        if (target_name == source->name) return Error::none;
    }
    const int source_folder = source->folder->fd.get();
    const int target_folder = target->folder->fd.get();
    // Taken before the rename moves the folders' modification times on.
    FolderIndex* source_index =
        source->index != nullptr ? source->index : m_index.current(source_folder);
    FolderIndex* target_index =
        target->index != nullptr ? target->index : m_index.current(target_folder);
    if (const Error struck_call = injected(StoreCall::rename); struck_call != Error::none) {
        return struck_call;
    }
    // Both names are single components in folders resolved inside the root, and a name taken
    // on the host meanwhile is refused rather than replaced.
    if (renameat2(source_folder, source->name.c_str(), target_folder, target_name.c_str(),
                  RENAME_NOREPLACE) != 0) {
        // EINVAL: the folder would go beneath itself, reached through a link.
        return errno == EINVAL ? Error::access_denied : from_errno(errno);
    }
    const mode_t kind = source->status.st_mode;
    if (S_ISDIR(kind) || S_ISLNK(kind)) forget_folders();
    note_change(source_index, source_folder, source->folder_status, source->name,
                NameChange::removed);
    note_change(target_index, target_folder, target->folder_status, target_name, NameChange::added);
    return Error::none;
}

Result<DWORD> HostStorage::stat_attributes(const PanelPath& path) {
    if (path.is_root()) return DWORD{FILE_ATTRIBUTE_DIRECTORY};
    check_kept_folders();
    Status status;
    auto parent = open_folder(path, path.components().size() - 1, status);
    if (!parent) return parent.error();
    // A folder kept under its name as written, told of by the kernel: its attributes can only
    // change with an event on its parent's watch, which forgets it.
    FolderRef kept;
    if ((*parent)->watched) {
        std::string key = (*parent)->host_path;
        if (!key.empty()) key += '/';
        key += host_name(path.name());
        if (const auto found = m_folders.find(key); found != m_folders.end() &&
                                                    found->second->parent == *parent &&
                                                    found->second->watched) {
            kept = found->second;
        }
    }
    if (kept && m_folder_attributes && m_folder_attributes->folder == kept) {
        return m_folder_attributes->attributes;
    }
    // Watched before the attributes are read, so that no change after goes untold.
    const bool told = kept && m_watch.watch_attributes((*parent)->fd.get());
    Location location;
    location.folder = std::move(*parent);
    location.folder_status = status;
    location.name = host_name(path.name());
    find_name(location, path.name());
    const auto entry = describe(location);
    if (!entry) return entry.error();
    if (told && location.exists && S_ISDIR(location.status.st_mode) &&
        FileId{location.status.st_dev, location.status.st_ino} == kept->id) {
        m_folder_attributes = FolderAttributes{kept, entry->attributes};
    }
    return entry->attributes;
}

Result<Descriptor> HostStorage::open_host_program(const PanelPath& path) {
    const auto location = locate(path);
    if (!location) return location.error();
    if (!location->exists) return Error::file_not_found;
    // A path descriptor: nothing is opened for reading, so a device put in the program's place
    // is never opened, and the host needs only the right to run the file.
    auto program = open_regular(*location, O_PATH);
    if (!program) return program.error();
    return std::move(program->fd);
}

}  // namespace platform::storage
