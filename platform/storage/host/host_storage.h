#pragma once

#include "platform/storage/host/descriptor.h"
#include "platform/storage/storage.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform::storage {

// Storage kept in a host folder that stands for "\". Names are UTF-8 on the host; a name the
// panel looks up in another case is found through a per-folder index. Every host path is
// resolved inside the folder, so no panel path, ".." or symbolic link reaches anything outside
// it. Attribute words live in the extended attribute "user.ce.attributes"; without one a
// folder is 0x10 and a file 0x20, plus 0x01 when its owner may not write it. Folders list
// their entries in byte order of the host names, so every run sees the same order.
class HostStorage final : public Storage {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // The root must be an existing host folder; the error text says why it cannot be used.
    static Result<std::unique_ptr<HostStorage>, std::string> open(
        const std::filesystem::path& root);
    HostStorage(Passkey, Descriptor root);
    ~HostStorage() override;
    using Storage::open;

protected:
    Result<Entry> stat(const PanelPath& path) override;
    Result<std::vector<Entry>> list_folder(const PanelPath& folder) override;
    Error make_folder(const PanelPath& path) override;
    Error make_file(const PanelPath& path) override;
    Result<std::unique_ptr<FileContent>> open_content(const PanelPath& path,
                                                      bool writable) override;
    Error store_attributes(const PanelPath& path, DWORD attributes) override;
    Error remove_entry(const PanelPath& path) override;
    Error copy_content(const PanelPath& from, const PanelPath& to, const CopyRules& rules) override;
    std::optional<std::filesystem::path> host_location(const PanelPath& path) override;

private:
    // The folded names of one host folder, valid while its modification time stays.
    struct FolderIndex {
        std::int64_t modified = 0;
        std::unordered_map<std::u16string, std::string> by_key;
    };
    using FileId = std::pair<dev_t, ino_t>;
    // An attribute word read from the host, good while the entry's change time stays.
    struct KnownWord {
        std::int64_t changed = 0;
        std::optional<DWORD> word;
    };

    // Where a panel path lies: the host folder that holds it and the host name in it (the
    // stored one when the entry exists, else the name as given).
    struct Location {
        Descriptor folder;
        std::string folder_path;  // from the root, '/'-separated; empty for the root
        std::string name;
        bool exists = false;
        struct stat status {};  // of the name itself, a link not followed; when it exists
        // The folder's index when the lookup found it current, to be kept so after a change.
        FolderIndex* index = nullptr;

        std::string host_path() const;
    };

    Result<Descriptor, int> open_in_root(const std::string& host_path, int flags) const;
    Result<Location> locate(const PanelPath& path);
    Result<Descriptor> open_folder_walking(const PanelPath& folder, std::string& folder_path);
    // Finds a name in a folder: as written, else in another case through the folder's index.
    void find_name(Location& location, std::u16string_view panel_name);
    FolderIndex* current_index(int folder);
    FolderIndex* folder_index(int folder);
    // After this storage added or removed a name in a folder whose index was current.
    static void note_change(FolderIndex* index, int folder, const std::string& name, bool added);
    Result<Entry> describe(int folder, const std::string& folder_path, const std::string& name,
                           const struct stat& status);
    Result<Entry> describe(const Location& location);
    // The word of a resolved entry, read through path (a link followed or not) unless known.
    std::optional<DWORD> stored_word(const struct stat& status, const std::string& path,
                                     bool follow_link);
    // After this storage wrote or removed an entry's word.
    void forget_word(const struct stat& status) { m_words.erase({status.st_dev, status.st_ino}); }
    Result<Descriptor> open_regular(const Location& location, int flags) const;

    Descriptor m_root;
    std::map<FileId, FolderIndex> m_indexes;
    std::map<FileId, KnownWord> m_words;
};

}  // namespace platform::storage
