#pragma once

#include "platform/storage/host/hash_multiset.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::storage::host {

// Which case-folded names one host folder holds, current while the folder's modification time
// stays. Only a hash of each fold is kept, about ten bytes a name whatever its length: enough to
// settle that a name is missing without asking the host, and to tell when a name spelt in another
// case is worth looking for.
class FolderIndex {
public:
    // False when no name of the fold is there; true may also be two folds sharing a hash.
    bool may_hold(std::u16string_view folded) const;

private:
    friend class CaseIndex;

    std::int64_t m_modified = 0;
    HashMultiset m_folds;  // a hash for each name the panel can name
};

// What this storage changed in a folder whose index it keeps current.
enum class NameChange { added, removed, replaced };

// The indexes of the folders looked in, by folder.
class CaseIndex {
public:
    // The folder's index when it is current; none is read.
    FolderIndex* current(const struct stat& folder_status);
    FolderIndex* current(int folder);
    // The folder's last index, current or not.
    const FolderIndex* last(std::pair<dev_t, ino_t> folder) const;
    // The index of a folder, read again unless current; status is the folder's when known.
    FolderIndex* read(int folder, const std::optional<struct stat>& status);
    // After this storage changed a name in a folder whose index was current; after is the
    // folder's status since, null when it could not be read.
    static void note_change(FolderIndex& index, const struct stat* after, const std::string& name,
                            NameChange change);
    // The folder's first name, in byte order, of the fold; nullopt when there is none.
    static std::optional<std::string> spelling(int folder, std::u16string_view folded);

private:
    using FolderId = std::pair<dev_t, ino_t>;

    std::map<FolderId, FolderIndex> m_indexes;
};

}  // namespace platform::storage::host
