#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/host/attribute_word.h"
#include "platform/storage/host/case_index.h"
#include "platform/storage/host/folder_watch.h"
#include "platform/storage/host/host_status.h"
#include "platform/storage/host/root_lock.h"
#include "platform/storage/storage.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::storage {

// Storage kept in a host folder that stands for "\". Names are UTF-8 on the host; a name the
// panel looks up in another case is found through a per-folder index. Every host path is
// resolved inside the folder, so no panel path, ".." or symbolic link reaches anything outside
// it. Attribute words live in the extended attribute "user.ce.attributes"; without one a
// folder is 0x10 and a file 0x20, plus 0x01 when its owner may not write it. Folders list
// their entries in byte order of the host names, so every run sees the same order. Folders on
// the way are kept open and checked again, name by name, on each request; or, where the kernel
// can tell and watching pays, trusted while it tells of no folder moved or removed. The root is
// locked while the storage lives (see RootLock): one storage that writes, or any number that
// only read.
class HostStorage : public Storage {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // How folders kept from one request to the next are known to be where they were.
    enum class FolderChecks {
        by_name,  // every name on the way looked up again on each request
        watched,  // told by the kernel from the first request, where it can tell; else by name
        // By name until the storage has served requests_before_watching, or listed a folder of
        // names_worth_watching, then watched: the kernel takes up to tens of milliseconds to
        // close a watch, which only a long run of requests earns back.
        watched_when_busy,
    };
    static constexpr unsigned requests_before_watching = 8192;
    // Or once a listing reads a folder of that many names, each of which a search may ask for.
    static constexpr std::size_t names_worth_watching = 1024;

    // Read-only, the storage refuses every change with write_protect, as a write-protected
    // medium does, so that a caller tells it from a file's own rights (access_denied); it
    // cleans nothing up, and the root stays the readers' until the last one goes.
    using Access = host::Access;

    // The root must be an existing host folder that no other run uses (nor one inside or
    // around it, see RootLock); the error text says why it cannot be used.
    static Result<std::unique_ptr<HostStorage>, std::string> open(
        const std::filesystem::path& root, FolderChecks checks = FolderChecks::watched_when_busy,
        Access access = Access::read_write);
    HostStorage(Passkey, Descriptor root, FolderChecks checks);
    ~HostStorage() override;
    using Storage::open;

protected:
    Result<Entry> stat(const PanelPath& path) override;
    Result<std::unique_ptr<Listing>> open_listing(const PanelPath& folder) override;
    Error make_folder(const PanelPath& path) override;
    Result<std::unique_ptr<FileContent>> make_file(const PanelPath& path,
                                                   DWORD attributes) override;
    Result<std::unique_ptr<FileContent>> open_content(const PanelPath& path,
                                                      bool writable) override;
    Error store_attributes(const PanelPath& path, DWORD attributes) override;
    Error remove_entry(const PanelPath& path) override;
    Error copy_content(const PanelPath& from, const PanelPath& to, const CopyRules& rules) override;
    Result<std::unique_ptr<FileContent>> empty_anew(const PanelPath& path) override;
    Error replace_entry(const PanelPath& replaced, const PanelPath& replacement) override;
    Error move_entry(const PanelPath& from, const PanelPath& to) override;
    Result<Descriptor> open_host_program(const PanelPath& path) override;
    Result<DWORD> stat_attributes(const PanelPath& path) override;

private:
    class ReadOnly;
    using FileId = host::FileId;

    // A host folder resolved inside the root. One reached from the root through real folders
    // alone, each under the name as written, is kept by its path and used again while every
    // name on the way still names the same folder; anything else is looked up each time.
    struct Folder {
        Descriptor fd;
        std::string host_path;  // from the root, '/'-separated; empty for the root
        // Every component was found under its own name: a lookup's error then is the path's.
        bool as_written = true;
        bool kept = false;
        FileId id{};                           // of a kept folder
        std::shared_ptr<const Folder> parent;  // of a kept folder
        bool watched = false;                  // a kept folder the kernel tells of
    };
    using FolderRef = std::shared_ptr<const Folder>;

    // Where a panel path lies: the host folder that holds it and the host name in it (the
    // stored one when the entry exists, else the name as given).
    struct Location {
        FolderRef folder;
        std::optional<struct stat> folder_status;  // when the lookup of the folder read it
        std::string name;
        bool exists = false;
        struct stat status {};    // of the name itself, a link not followed; when it exists
        std::int64_t birth = -1;  // of the name, in nanoseconds since 1970; -1 when not kept
        // The folder's index when the lookup found it current, to be kept so after a change.
        host::FolderIndex* index = nullptr;
        // False when the name was taken as missing because the current index has no name of
        // its fold, without looking it up as written.
        bool looked_up = true;
        // Status and birth are what the last step of a listing read, to be checked on the file
        // opened rather than looked up again.
        bool described = false;

        std::string host_path() const;
    };

    using Status = std::optional<struct stat>;
    class FolderListing;

    Result<Descriptor, int> open_in_root(const std::string& host_path, int flags) const;
    // Where a path lies, after a check of the folders kept.
    Result<Location> locate(const PanelPath& path, bool index_first = false);
    // The two paths of one request, after one check. With first_described, the first is taken
    // as the listing last described it, where it is that entry.
    std::pair<Result<Location>, Result<Location>> locate_pair(const PanelPath& first,
                                                              const PanelPath& second,
                                                              bool second_index_first,
                                                              bool first_described = false);
    Result<Location> find_location(const PanelPath& path, bool index_first, bool described = false);
    // Forgets the folders kept if the kernel told of any moved or removed since the last check;
    // starts watching once the storage is busy enough.
    void check_kept_folders();
    // Watches the root, and forgets the folders kept so far, to be found again under watches.
    void start_watching();
    // The folder of the first count components, and its status when the lookup read it.
    Result<FolderRef> open_folder(const PanelPath& path, std::size_t count, Status& status);
    // The folder a listing reads.
    Result<FolderRef> listed_folder(const PanelPath& folder);
    // The folder one level down; status goes in as the parent's and comes out as the child's.
    // Without lookup_errors_count, a failed lookup of the name as written only sends it to the
    // index, as for the last name of a path.
    Result<FolderRef> child_folder(const FolderRef& parent, std::u16string_view component,
                                   bool lookup_errors_count, Status& status);
    Result<FolderRef> enter_folder(const FolderRef& parent, std::u16string_view component,
                                   std::string name, bool lookup_errors_count, Status& status);
    // After this storage made or removed a folder or a link.
    void forget_folders() {
        m_folders.clear();
        m_folder_attributes.reset();
    }
    // Whether a folder kept under that name in its parent is still the one found there.
    bool still_named(const Folder& parent, const std::string& name, const Folder& kept,
                     Status& status);
    // Finds a name in a folder: as written, else in another case through the folder's index.
    // The error of the lookup as written; 0 when it found the name so. With index_first, a
    // current index without the name's fold settles that it is missing.
    int find_name(Location& location, std::u16string_view panel_name, bool index_first = false);
    // Whether the folder's current index lacks the name's fold. Only a kept folder whose last
    // index lacks it pays for reading the folder's status.
    bool settled_missing(Location& location, std::u16string_view panel_name);
    // Status and birth are the name's own, a link not followed; a birth of -1 is not kept.
    Result<Entry> describe(const Folder& folder, const std::string& name, const struct stat& status,
                           std::int64_t birth);
    Result<Entry> describe(const Location& location);
    // A regular file, opened and then checked to be the one the location found.
    struct Opened {
        Descriptor fd;
        struct stat status {};
    };
    Result<Opened> open_regular(const Location& location, int flags) const;
    // The source of a copy, opened; one taken as described and changed since is looked up again.
    Result<Opened> open_source(Result<Location>& source, const PanelPath& path);
    // Stores the word of a file just made on its descriptor.
    Error describe_made(int fd, DWORD attributes);
    // The file a location names, through a link where it is one.
    std::optional<FileId> file_id(const Location& location) const;
    // The index of the location's folder to keep current across a change made there.
    host::FolderIndex* index_before_change(const Location& location);
    // After a file was put in the location's place.
    void placed(const Location& location, host::FolderIndex* index);
    // After this storage changed a name in a folder whose status before is known where the
    // lookup read it: keeps the folder's index current, and its word, which the change leaves
    // as it was although it moves the folder's change time.
    void note_change(host::FolderIndex* index, int folder, const Status& before,
                     const std::string& name, host::NameChange change);
    // Removes the temporaries that runs cut short left behind, where the root is held alone.
    void clean_up();

    FolderChecks m_checks;
    unsigned m_requests = 0;  // checked by name, until watching starts
    host::FolderWatch m_watch;
    FolderRef m_root;
    host::RootLock m_lock;
    std::unordered_map<std::string, FolderRef> m_folders;  // by host path, which is as written
    std::string m_folder_key;                              // reused for lookups
    host::CaseIndex m_index;
    host::AttributeWords m_words;
    // The entry the last step of a listing described, in a watched folder: a search's caller as
    // a rule copies it next. Trusted while the watch tells nothing, which it would of the name
    // removed or renamed, the only ways for it to come to name another file.
    struct Described {
        FolderRef folder;
        std::string name;
        struct stat status {};
        std::int64_t birth = -1;
        std::uint64_t wakes = 0;
    };
    std::optional<Described> m_described;
    // The attributes of a kept, watched folder whose parent's watch tells of attributes changed:
    // a boot asks for the desktop's before every copy.
    struct FolderAttributes {
        FolderRef folder;
        DWORD attributes = 0;
    };
    std::optional<FolderAttributes> m_folder_attributes;
    // Two halves, for comparing a copy with a target that may already hold its bytes.
    std::vector<std::byte> m_compared;
};

}  // namespace platform::storage
