#include "platform/storage/host/case_index.h"

#include "platform/storage/host/host_names.h"
#include "platform/storage/host/host_status.h"

#include <functional>

namespace platform::storage::host {
namespace {

// Past that many folders whose name index is kept the cache starts afresh.
constexpr std::size_t index_limit = 256;

std::uint64_t fold_hash(std::u16string_view folded) {
    return std::hash<std::u16string_view>{}(folded);
}

}  // namespace

bool FolderIndex::may_hold(std::u16string_view folded) const {
    return m_folds.contains(fold_hash(folded));
}

FolderIndex* CaseIndex::current(const struct stat& status) {
    const auto found = m_indexes.find({status.st_dev, status.st_ino});
    if (found == m_indexes.end() || found->second.m_modified != modified_ns(status)) {
        return nullptr;
    }
    return &found->second;
}

FolderIndex* CaseIndex::current(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return nullptr;
    return current(status);
}

const FolderIndex* CaseIndex::last(FolderId folder) const {
    const auto found = m_indexes.find(folder);
    return found == m_indexes.end() ? nullptr : &found->second;
}

FolderIndex* CaseIndex::read(int folder, const std::optional<struct stat>& known) {
    struct stat status {};
    if (known) {
        status = *known;
    } else if (fstat(folder, &status) != 0) {
        return nullptr;
    }
    if (FolderIndex* index = current(status)) return index;
    const auto names = read_names(folder);
    if (!names) return nullptr;
    if (m_indexes.size() >= index_limit) m_indexes.clear();
    FolderIndex& index = m_indexes[{status.st_dev, status.st_ino}];
    index.m_modified = modified_ns(status);
    index.m_folds.reset(names->size());
    for (std::size_t i = 0; i < names->size(); ++i) {
        if (const auto key = folded_name((*names)[i])) index.m_folds.insert(fold_hash(*key));
    }
    return &index;
}

void CaseIndex::note_change(FolderIndex& index, const struct stat* after, const std::string& name,
                            NameChange change) {
    const auto key = folded_name(name);
    if (after == nullptr || !key) {
        index.m_modified = -1;  // no longer trusted
        return;
    }
    if (change == NameChange::added) {
        index.m_folds.insert(fold_hash(*key));
    } else if (change == NameChange::removed) {
        index.m_folds.erase_one(fold_hash(*key));
    }
    index.m_modified = modified_ns(*after);
}

std::optional<std::string> CaseIndex::spelling(int folder, std::u16string_view folded) {
    const auto names = read_names(folder);
    if (!names) return std::nullopt;
    for (std::size_t i = 0; i < names->size(); ++i) {
        if (const auto key = folded_name((*names)[i]); key && *key == folded) return (*names)[i];
    }
    return std::nullopt;
}

}  // namespace platform::storage::host
