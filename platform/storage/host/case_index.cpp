#include "platform/storage/host/host_storage.h"

#include "platform/storage/host/host_names.h"
#include "platform/storage/host/host_status.h"
#include "platform/text/case_fold.h"

#include <fcntl.h>

#include <cerrno>

namespace platform::storage {
namespace {

// Past that many folders whose name index is kept the cache starts afresh.
constexpr std::size_t index_limit = 256;

}  // namespace

using namespace host;

HostStorage::FolderIndex* HostStorage::current_index(const struct stat& status) {
    const auto found = m_indexes.find({status.st_dev, status.st_ino});
    if (found == m_indexes.end() || found->second.modified != modified_ns(status)) return nullptr;
    return &found->second;
}

HostStorage::FolderIndex* HostStorage::current_index(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return nullptr;
    return current_index(status);
}

HostStorage::FolderIndex* HostStorage::folder_index(int folder, const Status& known) {
    struct stat status {};
    if (known) {
        status = *known;
    } else if (fstat(folder, &status) != 0) {
        return nullptr;
    }
    const FileId id{status.st_dev, status.st_ino};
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
    index.by_key.reserve(names->size());
    for (const auto& name : *names) {
        if (auto key = folded_name(name)) index.by_key.try_emplace(std::move(*key), name);
    }
    return &index;
}

void HostStorage::note_change(FolderIndex* index, int folder, const std::string& name, bool added) {
    if (index == nullptr) return;
    struct stat status {};
    auto key = folded_name(name);
    if (fstat(folder, &status) != 0 || !key) {
        index->modified = -1;  // no longer trusted
        return;
    }
    if (added) {
        index->by_key.try_emplace(std::move(*key), name);
    } else if (const auto found = index->by_key.find(*key);
               found != index->by_key.end() && found->second == name) {
        index->by_key.erase(found);
    }
    index->modified = modified_ns(status);
}

int HostStorage::find_name(Location& location, std::u16string_view panel_name, bool index_first) {
    const int folder = location.folder->fd.get();
    if (index_first && location.folder_status) {
        FolderIndex* index = current_index(*location.folder_status);
        if (index != nullptr && !index->by_key.contains(text::fold_case(panel_name))) {
            location.index = index;
            location.looked_up = false;
            return ENOENT;
        }
    }
    if (read_status(folder, location.name.c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                    location.birth)) {
        location.exists = true;
        return 0;
    }
    const int error = errno;
    location.index = folder_index(folder, location.folder_status);
    if (location.index == nullptr) return error;
    const auto found = location.index->by_key.find(text::fold_case(panel_name));
    // A name the index still holds may have gone since it was read.
    if (found == location.index->by_key.end() ||
        !read_status(folder, found->second.c_str(), AT_SYMLINK_NOFOLLOW, location.status,
                     location.birth)) {
        return error;
    }
    location.name = found->second;
    location.exists = true;
    return error;
}

}  // namespace platform::storage
