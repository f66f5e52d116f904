#include "platform/storage/storage.h"

#include "platform/storage/wildcard.h"

#include <utility>

namespace platform::storage {
namespace {

// A copy opens its two files as the core library's copy does: letting others write them both
// meanwhile, and others read its source.
constexpr Sharing copy_source{.read = true, .share_read = true, .share_write = true};
constexpr Sharing copy_target{.write = true, .share_write = true};

bool is_read_only(const Entry& entry) {
    return (entry.attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

File::File(std::unique_ptr<FileContent> content, const Sharing& sharing, bool existed,
           ShareTable::Ticket ticket)
    : m_content(std::move(content)),
      m_readable(sharing.read),
      m_writable(sharing.write),
      m_existed(existed),
      m_ticket(std::move(ticket)) {}

File::~File() {
    if (is_open()) close();
}

Transfer File::read(std::span<std::byte> into) {
    if (!is_open()) return {0, Error::invalid_handle};
    if (!m_readable) return {0, Error::access_denied};
    // A read of nothing may come without a buffer: no backend sees it.
    if (into.empty()) return {};
    const Transfer done = m_content->read_at(m_position, into);
    m_position += done.bytes;
    return done;
}

Transfer File::write(std::span<const std::byte> bytes) {
    if (!is_open()) return {0, Error::invalid_handle};
    if (!m_writable) return {0, Error::access_denied};
    const Transfer done = m_content->write_at(m_position, bytes);
    m_position += done.bytes;
    return done;
}

Result<std::uint64_t> File::size() const {
    if (!is_open()) return Error::invalid_handle;
    return m_content->size();
}

Result<FileTimes> File::times() const {
    if (!is_open()) return Error::invalid_handle;
    if (!m_readable) return Error::access_denied;
    return m_content->times();
}

Error File::close() {
    if (!is_open()) return Error::invalid_handle;
    const Error finished = m_content->finish();
    m_content.reset();
    m_ticket.release();
    return finished;
}

Storage::Storage() : m_shares(std::make_shared<ShareTable>()) {}

Result<Descriptor> Storage::open_host_program(const PanelPath&) {
    return Error::not_supported;
}

Result<Entry> Storage::entry(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    return stat(*parsed);
}

DWORD Storage::attributes(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return INVALID_FILE_ATTRIBUTES;
    const auto found = stat_attributes(*parsed);
    return found ? *found : INVALID_FILE_ATTRIBUTES;
}

Result<DWORD> Storage::stat_attributes(const PanelPath& path) {
    const auto found = stat(path);
    if (!found) return found.error();
    return found->attributes;
}

Error Storage::set_attributes(std::u16string_view path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return Error::invalid_parameter;
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    if (parsed->is_root()) return Error::access_denied;
    const auto found = stat(*parsed);
    if (!found) return found.error();
    const DWORD kind = found->is_folder() ? FILE_ATTRIBUTE_DIRECTORY : 0;
    return store_attributes(*parsed, (attributes & ~FILE_ATTRIBUTE_DIRECTORY) | kind);
}

Error Storage::create_directory(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    const auto found = stat(*parsed);
    if (found) return Error::already_exists;
    if (found.error() != Error::file_not_found) return found.error();
    return make_folder(*parsed);
}

Error Storage::remove_directory(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    if (parsed->is_root()) return Error::access_denied;
    const auto found = stat(*parsed);
    if (!found) return found.error();
    if (!found->is_folder()) return Error::not_a_folder;
    if (is_read_only(*found)) return Error::access_denied;
    const auto listing = open_listing(*parsed);
    if (!listing) return listing.error();
    if ((*listing)->next()) return Error::folder_not_empty;
    return remove_entry(*parsed);
}

Result<Entry> Storage::existing_file(const PanelPath& path, bool for_writing) {
    auto found = stat(path);
    if (!found) return found;
    if (found->is_folder() || (for_writing && is_read_only(*found))) return Error::access_denied;
    return found;
}

Error Storage::remove_file(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    const auto found = existing_file(*parsed, true);
    if (!found) return found.error();
    if (m_shares->is_open(parsed->key())) return Error::sharing_violation;
    return remove_entry(*parsed);
}

Error CopyRules::check(const Result<Entry>& source, const Result<Entry>& target) const {
    if (!source) return source.error();
    if (source->is_folder()) return Error::access_denied;
    if (!target) return target.error() == Error::file_not_found ? Error::none : target.error();
    if (target->is_folder()) return Error::access_denied;
    if (m_fail_if_exists) return Error::file_exists;
    // The source stays open for reading while the target is emptied: a copy onto itself is
    // refused rather than destroying the file.
    if (m_same_path) return Error::sharing_violation;
    if (is_read_only(*target)) return Error::access_denied;
    if (m_target_locked) return Error::sharing_violation;
    return Error::none;
}

Error Storage::copy_file(std::u16string_view from, std::u16string_view to, bool fail_if_exists) {
    const auto source = PanelPath::parse(from);
    if (!source) return source.error();
    const auto target = PanelPath::parse(to);
    if (!target) return target.error();
    // Keys name open files; with none open there is nothing to share.
    bool target_locked = false;
    if (m_shares->any_open()) {
        if (!m_shares->admits(source->key(), copy_source)) return Error::sharing_violation;
        target_locked = !m_shares->admits(target->key(), copy_target);
    }
    const CopyRules rules(fail_if_exists, source->same_entry(*target), target_locked);
    return copy_content(*source, *target, rules);
}

Error Storage::move(std::u16string_view from, std::u16string_view to) {
    const auto source = PanelPath::parse(from);
    if (!source) return source.error();
    const auto target = PanelPath::parse(to);
    if (!target) return target.error();
    if (source->is_root()) return Error::access_denied;
    if (const auto moved = stat(*source); !moved) return moved.error();
    // The root and the source itself are there too. Only the source, its last name spelt
    // anew, may be moved onto itself: that renames it to the new spelling.
    if (const auto taken = stat(*target); taken) {
        if (!source->same_entry(*target) || source->name() == target->name()) {
            return Error::already_exists;
        }
    } else if (taken.error() != Error::file_not_found) {
        return taken.error();
    }
    if (source->contains(*target)) return Error::access_denied;
    // Open files are known by their paths, which the move would take from them.
    if (m_shares->any_open_within(source->key())) return Error::sharing_violation;
    return move_entry(*source, *target);
}

Error Storage::replace(std::u16string_view replaced, std::u16string_view replacement) {
    const auto target = PanelPath::parse(replaced);
    if (!target) return target.error();
    const auto source = PanelPath::parse(replacement);
    if (!source) return source.error();
    if (!target->in_object_store() || !source->in_object_store()) return Error::not_supported;
    if (const auto found = existing_file(*source, false); !found) return found.error();
    if (const auto found = existing_file(*target, true); !found) return found.error();
    if (source->same_entry(*target)) return Error::access_denied;
    if (m_shares->is_open(source->key()) || m_shares->is_open(target->key())) {
        return Error::sharing_violation;
    }
    return replace_entry(*target, *source);
}

Result<std::vector<Entry>> Storage::list(std::u16string_view folder) {
    const auto parsed = PanelPath::parse(folder);
    if (!parsed) return parsed.error();
    const auto listing = open_listing(*parsed);
    if (!listing) return listing.error();
    std::vector<Entry> entries;
    while (auto entry = (*listing)->next()) entries.push_back(std::move(*entry));
    return entries;
}

Result<std::vector<Entry>> Storage::search(std::u16string_view pattern) {
    auto found = begin_search(pattern);
    if (!found) return found.error();
    std::vector<Entry> entries;
    do {
        entries.push_back(found->current());
    } while (found->step());
    return entries;
}

Result<Search> Storage::begin_search(std::u16string_view pattern) {
    const auto parsed = PanelPath::parse_pattern(pattern);
    if (!parsed) return parsed.error();
    if (parsed->is_root()) return Error::file_not_found;
    Wildcard wildcard(parsed->name());
    std::unique_ptr<Listing> listing;
    std::optional<Wildcard> filter;
    if (wildcard.is_literal()) {
        auto found = stat(*parsed);
        if (!found) return found.error();
        listing = std::make_unique<EntryList>(std::vector<Entry>{std::move(*found)});
    } else {
        auto opened = open_listing(parsed->parent());
        if (!opened) return opened.error();
        listing = std::move(*opened);
        filter.emplace(std::move(wildcard));
    }
    Search search(std::move(listing), std::move(filter));
    if (!search.step()) return Error::file_not_found;
    return search;
}

Result<File> Storage::open(std::u16string_view path, const OpenMode& mode) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    const Disposition disposition = mode.disposition;
    const bool truncating =
        disposition == Disposition::create_always || disposition == Disposition::truncate_existing;
    const auto found = stat(*parsed);
    if (found) {
        if (found->is_folder()) return Error::access_denied;
        if (disposition == Disposition::create_new) return Error::file_exists;
        if ((mode.sharing.write || truncating) && is_read_only(*found)) {
            return Error::access_denied;
        }
        if (!m_shares->admits(parsed->key(), mode.sharing)) return Error::sharing_violation;
        // A new empty file in the old one's place: emptying the old one would empty every
        // other name it has too.
        auto content = truncating ? empty_anew(*parsed) : open_content(*parsed, mode.sharing.write);
        if (!content) return content.error();
        return File(std::move(*content), mode.sharing, true,
                    m_shares->enter(parsed->key(), mode.sharing));
    }
    if (found.error() != Error::file_not_found) return found.error();
    if (disposition == Disposition::open_existing ||
        disposition == Disposition::truncate_existing) {
        return Error::file_not_found;
    }
    // The word is stored as the file is made: a new read-only file is still written through the
    // handle creating it.
    const DWORD attributes = (mode.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                 FILE_ATTRIBUTE_SYSTEM)) |
                             FILE_ATTRIBUTE_ARCHIVE;
    {
        auto made = make_file(*parsed, attributes);
        if (!made) return made.error();
    }
    auto content = open_content(*parsed, true);
    if (!content) return content.error();
    return File(std::move(*content), mode.sharing, false,
                m_shares->enter(parsed->key(), mode.sharing));
}

std::optional<std::vector<std::byte>> Storage::read_file(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed || !existing_file(*parsed, false)) return std::nullopt;
    auto content = open_content(*parsed, false);
    if (!content) return std::nullopt;
    const auto size = (*content)->size();
    if (!size) return std::nullopt;
    std::vector<std::byte> bytes(*size);
    const Transfer done = (*content)->read_at(0, bytes);
    if (done.error != Error::none || done.bytes != bytes.size()) return std::nullopt;
    return bytes;
}

Result<Descriptor> Storage::open_program(std::u16string_view path) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    if (parsed->is_root()) return Error::access_denied;
    return open_host_program(*parsed);
}

Error Storage::create_parents(const PanelPath& path) {
    PanelPath folder;
    for (const auto& component : path.components()) {
        folder = folder.child(component);
        const auto found = stat(folder);
        if (found) {
            if (!found->is_folder()) return Error::path_not_found;
        } else if (found.error() != Error::file_not_found) {
            return found.error();
        } else if (const Error made = make_folder(folder); made != Error::none) {
            return made;
        }
    }
    return Error::none;
}

Error Storage::add_folder(std::u16string_view path, DWORD attributes) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    if (const Error made = create_parents(*parsed); made != Error::none) return made;
    if (parsed->is_root()) return Error::none;
    return store_attributes(*parsed, attributes | FILE_ATTRIBUTE_DIRECTORY);
}

Error Storage::add_file(std::u16string_view path, DWORD attributes, std::string_view content) {
    const auto parsed = PanelPath::parse(path);
    if (!parsed) return parsed.error();
    if (parsed->is_root()) return Error::access_denied;
    if (const Error made = create_parents(parsed->parent()); made != Error::none) return made;
    const auto found = stat(*parsed);
    if (found && found->is_folder()) return Error::access_denied;
    auto file = found ? open_content(*parsed, true) : make_file(*parsed, FILE_ATTRIBUTE_ARCHIVE);
    if (!file) return file.error();
    if (const Error emptied = (*file)->resize(0); emptied != Error::none) return emptied;
    const Transfer written = (*file)->write_at(0, std::as_bytes(std::span(content)));
    if (written.error != Error::none) return written.error;
    if (const Error finished = (*file)->finish(); finished != Error::none) return finished;
    return store_attributes(*parsed, attributes & ~FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform::storage
