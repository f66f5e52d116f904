#pragma once

#include "platform/clock/clock.h"
#include "platform/storage/descriptor.h"
#include "platform/storage/entry.h"
#include "platform/storage/error.h"
#include "platform/storage/fault_plan.h"
#include "platform/storage/listing.h"
#include "platform/storage/panel_path.h"
#include "platform/storage/search.h"
#include "platform/storage/share_table.h"

#include <fileapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

// A stored word as the core library reports it: never all ones, which would say the path is
// missing, so a folder whose word has every other bit set still reads as a folder.
constexpr DWORD reported_attributes(DWORD word) {
    return word == INVALID_FILE_ATTRIBUTES ? word & ~DWORD{0x80000000} : word;
}

// How far a read or a write got, and why it stopped short.
struct Transfer {
    std::size_t bytes = 0;
    Error error = Error::none;
};

// The bytes of one open file, as a backend keeps them.
class FileContent {
public:
    virtual ~FileContent() = default;
    virtual Transfer read_at(std::uint64_t offset, std::span<std::byte> into) = 0;
    virtual Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) = 0;
    virtual Result<std::uint64_t> size() const = 0;
    virtual Error resize(std::uint64_t size) = 0;
    virtual Result<FileTimes> times() const = 0;
    // Whatever the backend still has to do for the bytes to be kept; called once, at close.
    virtual Error finish() = 0;
};

// The rules a copy keeps, judged on the two entries a backend found for it: no folder at either
// end, no read-only or locked target, and no copy of a file onto itself.
class CopyRules {
public:
    CopyRules(bool fail_if_exists, bool same_path, bool target_locked)
        : m_fail_if_exists(fail_if_exists),
          m_same_path(same_path),
          m_target_locked(target_locked) {}
    Error check(const Result<Entry>& source, const Result<Entry>& target) const;

private:
    bool m_fail_if_exists;
    bool m_same_path;
    bool m_target_locked;
};

enum class Disposition { create_new, create_always, open_existing, open_always, truncate_existing };

struct OpenMode {
    Sharing sharing;
    Disposition disposition = Disposition::open_existing;
    // For a file that the open creates; the archive bit is always added.
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
};

// An open file: a position, the rights it was opened with and its share of the file. Closing,
// or destroying it, gives the share back.
class File {
public:
    File(std::unique_ptr<FileContent> content, const Sharing& sharing, bool existed,
         ShareTable::Ticket ticket);
    File(File&&) noexcept = default;
    File& operator=(File&&) = delete;
    ~File();

    Transfer read(std::span<std::byte> into);
    Transfer write(std::span<const std::byte> bytes);
    Result<std::uint64_t> size() const;
    // Only for an opening that may read, as the core library asks.
    Result<FileTimes> times() const;
    // Reports what finishing the file met; a closed file reports invalid_handle.
    Error close();

    bool is_open() const { return m_content != nullptr; }
    // The open found the file already there (and, creating, emptied it).
    bool existed() const { return m_existed; }

private:
    std::unique_ptr<FileContent> m_content;
    std::uint64_t m_position = 0;
    bool m_readable = false;
    bool m_writable = false;
    bool m_existed = false;
    ShareTable::Ticket m_ticket;
};

// The panel's storage: a tree of folders and files under "\" with the core library's rules
// (paths from the root, case ignored, attribute words, sharing). A backend keeps the entries;
// this class checks every request before the backend sees it.
class Storage {
public:
    Storage();
    virtual ~Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    Result<Entry> entry(std::u16string_view path);
    // INVALID_FILE_ATTRIBUTES when the path is missing or cannot be a path.
    DWORD attributes(std::u16string_view path);
    // The folder bit follows the entry's kind whatever the word says.
    Error set_attributes(std::u16string_view path, DWORD attributes);
    // One level: the parent must exist.
    Error create_directory(std::u16string_view path);
    Error remove_directory(std::u16string_view path);
    Error remove_file(std::u16string_view path);
    // Copies the bytes and the attribute word; an existing target is replaced unless
    // fail_if_exists. The copy is made complete under a name of its own and only then put in the
    // target's place, so a copy that fails or is cut short leaves the old target as it was.
    Error copy_file(std::u16string_view from, std::u16string_view to, bool fail_if_exists);
    // Puts the file replacement in the place of the file replaced, in one step: the old file
    // goes and the replacement takes its name, its own bytes and attribute word. Neither may be
    // open, and replaced may not be read-only. Only the object store has that step: a path on a
    // mounted volume is refused with not_supported before anything is looked at.
    Error replace(std::u16string_view replaced, std::u16string_view replacement);
    // Renames a file or a folder with everything in it, keeping its attribute word and times.
    // The target must be free (already_exists), but for the source itself with its last name
    // spelt otherwise, which takes that spelling; nothing in what moves may be open.
    Error move(std::u16string_view from, std::u16string_view to);
    // A folder's entries in the backend's enumeration order.
    Result<std::vector<Entry>> list(std::u16string_view folder);
    // The entries that a search pattern matches, in enumeration order: file_not_found when
    // none does, path_not_found when its folder is missing.
    Result<std::vector<Entry>> search(std::u16string_view pattern);
    // The same search, standing on its first entry and reading the others as it advances; it
    // may be used while the storage lives.
    Result<Search> begin_search(std::u16string_view pattern);
    Result<File> open(std::u16string_view path, const OpenMode& mode);

    // The whole content of a file; nullopt when it cannot be read.
    std::optional<std::vector<std::byte>> read_file(std::u16string_view path);
    // A program of the panel's, opened for the host to start from the descriptor and never by
    // a path, which could lead elsewhere by then. not_supported where no entry is a host file.
    Result<Descriptor> open_program(std::u16string_view path);

    // Makes chosen calls of the backend fail from now on; nullptr makes them all go through.
    void set_fault_plan(std::shared_ptr<FaultPlan> plan) { m_faults = std::move(plan); }

    // Fixture helpers: create what is missing on the way, and set the attribute word.
    Error add_folder(std::u16string_view path, DWORD attributes = FILE_ATTRIBUTE_DIRECTORY);
    Error add_file(std::u16string_view path, DWORD attributes = FILE_ATTRIBUTE_ARCHIVE,
                   std::string_view content = {});

protected:
    // The backend. Paths are valid; the checks above have run. stat reports file_not_found for
    // a missing last component and path_not_found for a missing or non-folder parent.
    virtual Result<Entry> stat(const PanelPath& path) = 0;
    // path_not_found when the folder is missing or is a file. The listing may be read while
    // the storage lives.
    virtual Result<std::unique_ptr<Listing>> open_listing(const PanelPath& folder) = 0;
    // The parent is a folder and the name is free.
    virtual Error make_folder(const PanelPath& path) = 0;
    // Makes the file with its attribute word and gives its content, open for reading and
    // writing through the file made: a name looked up again could lead to another file by then.
    // A making that fails leaves no file behind.
    virtual Result<std::unique_ptr<FileContent>> make_file(const PanelPath& path,
                                                           DWORD attributes) = 0;
    virtual Result<std::unique_ptr<FileContent>> open_content(const PanelPath& path,
                                                              bool writable) = 0;
    virtual Error store_attributes(const PanelPath& path, DWORD attributes) = 0;
    // A file, or an empty folder.
    virtual Error remove_entry(const PanelPath& path) = 0;
    // Finds both entries, lets the rules judge them, then copies bytes and attribute word into a
    // new file that takes the target's name only when complete: an existing target keeps its
    // bytes until then, and any other name of it keeps them for good.
    virtual Error copy_content(const PanelPath& from, const PanelPath& to,
                               const CopyRules& rules) = 0;
    // Puts a new empty file with the same attribute word in the place of an existing file,
    // which keeps its bytes under any other name it has, and gives the new file's content as
    // make_file does.
    virtual Result<std::unique_ptr<FileContent>> empty_anew(const PanelPath& path) = 0;
    // Both are files; the replacement takes the replaced file's name and place.
    virtual Error replace_entry(const PanelPath& replaced, const PanelPath& replacement) = 0;
    // The source exists, the target's folder exists and lies outside the source, and the
    // target's name was free when checked, or named the source itself in another spelling of
    // its last name, to be taken. A backend never replaces another entry.
    virtual Error move_entry(const PanelPath& from, const PanelPath& to) = 0;
    // Not the root. The regular file the path names, close-on-exec, checked on the descriptor
    // to be the file the lookup found.
    virtual Result<Descriptor> open_host_program(const PanelPath& path);
    // The attribute word stat would report; a backend may know it without the rest.
    virtual Result<DWORD> stat_attributes(const PanelPath& path);

    // The error a call of the kind must fail with instead of being made; none without a plan.
    Error injected(StoreCall call) { return m_faults ? m_faults->next(call) : Error::none; }
    const std::shared_ptr<FaultPlan>& fault_plan() const { return m_faults; }

private:
    Result<Entry> existing_file(const PanelPath& path, bool for_writing);
    Error create_parents(const PanelPath& path);

    std::shared_ptr<ShareTable> m_shares;
    std::shared_ptr<FaultPlan> m_faults;
};

}  // namespace platform::storage
