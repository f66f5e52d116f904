/*
 * Answers storage calls from two layers: a lower storage that is left as it is, and a tree of
 * nodes in memory. Calls that only look use find, whose result carries a node when the tree has
 * the entry and a lower path otherwise; calls that change an entry first get a node from own. What
 * can fail is done first, and place or take_out alters the tree last. Nodes and openings share a
 * file's FileBytes, so openings of one node see each other's writes, and an opening keeps its
 * bytes when the node goes or is given others.
 */
#include "platform/storage/overlay/overlay_storage.h"

#include "platform/storage/overlay/overlay_bytes.h"
#include "platform/storage/overlay/overlay_listing.h"
#include "platform/storage/overlay/overlay_tree.h"

#include <time.h>

#include <optional>
#include <utility>

namespace platform::storage {

using overlay::FileBytes;
using overlay::Found;
using overlay::Node;

namespace {

FileTime host_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return clock::file_time_from_unix(static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 +
                                      now.tv_nsec);
}

// One opening of a file. Bytes and times live in the shared FileBytes, so a change made here shows
// in the tree and in other openings of the same bytes; only the reader of the lower file is this
// opening's own.
class OverlayContent final : public FileContent {
public:
    OverlayContent(std::shared_ptr<overlay::Layers> layers, std::shared_ptr<FileBytes> bytes,
                   std::shared_ptr<FaultPlan> faults)
        : m_layers(std::move(layers)), m_bytes(std::move(bytes)), m_faults(std::move(faults)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override {
        return m_bytes->read(reader(), offset, into);
    }

    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override {
        // Returns before the fault plan is asked, so an empty write uses up no planned step and
        // leaves the times alone.
        if (bytes.empty()) return {};
        if (const Error struck = injected(StoreCall::write); struck != Error::none) {
            return {0, struck};
        }
        const Transfer done = m_bytes->write(reader(), offset, bytes);
        // A write that stopped partway has still changed the file, so it is stamped even when an
        // error is returned.
        if (done.bytes != 0) written();
        return done;
    }

    Result<std::uint64_t> size() const override { return m_bytes->size(); }

    Error resize(std::uint64_t size) override {
        m_bytes->resize(size);
        written();
        return Error::none;
    }

    Result<FileTimes> times() const override { return m_bytes->times; }

    Error finish() override {
        // The lower file is closed first, so this happens even when the plan makes the close fail.
        m_reader.reset();
        return injected(StoreCall::close);
    }

private:
    Error injected(StoreCall call) { return m_faults ? m_faults->next(call) : Error::none; }

    void written() { m_bytes->times.accessed = m_bytes->times.written = m_layers->now(); }

    // The image's file under the bytes, opened at the first read of it and closed with the file.
    overlay::LowerReader* reader() {
        // FileBytes takes a null reader to mean that there is nothing below, and uses zeros there.
        if (!m_bytes->lower()) return nullptr;
        if (!m_reader) m_reader.emplace(m_layers->lower(), *m_bytes->lower());
        return &*m_reader;
    }

    // Declared before m_reader and so destroyed after it: the reader holds a plain reference to
    // the lower storage that the layers own.
    std::shared_ptr<overlay::Layers> m_layers;
    std::shared_ptr<FileBytes> m_bytes;
    std::shared_ptr<FaultPlan> m_faults;
    std::optional<overlay::LowerReader> m_reader;
};

}  // namespace

std::shared_ptr<OverlayStorage::Layers> OverlayStorage::make_layers(std::unique_ptr<Storage> lower,
                                                                    OverlaySettings settings) {
    Layers::TimeSource now = settings.now ? std::move(settings.now) : Layers::TimeSource(host_now);
    return std::make_shared<Layers>(std::move(lower), settings.capacity, std::move(now));
}

OverlayStorage::OverlayStorage(std::shared_ptr<Layers> layers) : m_layers(std::move(layers)) {}

OverlayStorage::OverlayStorage(std::unique_ptr<Storage> lower, OverlaySettings settings)
    : OverlayStorage(make_layers(std::move(lower), std::move(settings))) {}

OverlayStorage::~OverlayStorage() = default;

std::uint64_t OverlayStorage::held() const {
    return m_layers->budget()->used();
}

std::unique_ptr<FileContent> OverlayStorage::content(std::shared_ptr<FileBytes> bytes) {
    return std::make_unique<OverlayContent>(m_layers, std::move(bytes), fault_plan());
}

Result<Entry> OverlayStorage::stat(const PanelPath& path) {
    auto found = m_layers->find(path);
    if (!found) return found.error();
    return std::move(found->entry);
}

Result<std::unique_ptr<Listing>> OverlayStorage::open_listing(const PanelPath& folder) {
    const auto found = m_layers->find(folder);
    if (!found || !found->entry.is_folder()) return Error::path_not_found;
    const Node* node = found->node;
    // A node says for itself which lower folder shows through it, if any. After a move that is not
    // the path being listed, so the path asked for is not used here.
    std::optional<PanelPath> lower = node != nullptr ? node->lower : found->lower;
    return std::unique_ptr<Listing>(
        std::make_unique<overlay::MergedListing>(m_layers, node, std::move(lower)));
}

Error OverlayStorage::make_folder(const PanelPath& path) {
    // The parent needs a node of its own, since the new entry is linked into it. The new node
    // stays out of the tree until place, so a failure before that shows no half-made folder.
    const auto parent = m_layers->own(path.parent());
    if (!parent) return parent.error();
    if (const Error struck = injected(StoreCall::create); struck != Error::none) return struck;
    auto node = m_layers->new_node(path.name());
    if (!node) return node.error();
    const FileTime now = m_layers->now();
    (*node)->attributes = FILE_ATTRIBUTE_DIRECTORY;
    (*node)->folder = true;
    (*node)->times = {now, now, now};
    m_layers->place(**parent, std::move(*node));
    return Error::none;
}

Result<std::unique_ptr<FileContent>> OverlayStorage::make_file(const PanelPath& path,
                                                               DWORD attributes) {
    const auto parent = m_layers->own(path.parent());
    if (!parent) return parent.error();
    if (const Error struck = injected(StoreCall::create); struck != Error::none) return struck;
    // Attributes other than plain archive count as a separate metadata step, so a fault plan can
    // fail the call there as well. Both steps come before the node is made.
    if (attributes != FILE_ATTRIBUTE_ARCHIVE) {
        if (const Error struck = injected(StoreCall::metadata); struck != Error::none) {
            return struck;
        }
    }
    auto node = m_layers->new_node(path.name());
    if (!node) return node.error();
    const FileTime now = m_layers->now();
    // The node and the returned opening share these bytes, so what is written through the opening
    // is at once what the tree shows.
    auto bytes = std::make_shared<FileBytes>(m_layers->budget(), FileTimes{now, now, now});
    (*node)->attributes = attributes;
    (*node)->bytes = bytes;
    m_layers->place(**parent, std::move(*node));
    return content(std::move(bytes));
}

Result<std::unique_ptr<FileContent>> OverlayStorage::open_content(const PanelPath& path,
                                                                  bool writable) {
    const auto found = m_layers->find(path);
    if (!found) return found.error();
    if (found->entry.is_folder()) return Error::access_denied;
    // Used for reading and writing alike: the entry is already in the tree, so writes to its bytes
    // are kept.
    if (found->node != nullptr) return content(found->node->bytes);
    // Reading needs no node, so own is not called.
    if (!writable) return content(m_layers->lower_bytes(found->lower, found->entry));
    // What is written must stay once this opening goes: the file becomes the overlay's.
    const auto node = m_layers->own(path);
    if (!node) return node.error();
    return content((*node)->bytes);
}

Error OverlayStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    // Attributes are kept in a node, so even a change of attributes alone needs one. A struck
    // metadata step returns before they are set.
    const auto node = m_layers->own(path);
    if (!node) return node.error();
    if (const Error struck = injected(StoreCall::metadata); struck != Error::none) return struck;
    (*node)->attributes = attributes;
    return Error::none;
}

Error OverlayStorage::remove_entry(const PanelPath& path) {
    const auto parent = m_layers->own(path.parent());
    if (!parent) return parent.error();
    // The mark is obtained while the entry is still in place, so if that fails nothing has been
    // removed.
    auto mark = m_layers->mark_for(**parent, path.name());
    if (!mark) return mark.error();
    // The node handed back is let go here. An opening that still holds its bytes can go on using
    // them.
    m_layers->take_out(**parent, path.name(), std::move(*mark));
    return Error::none;
}

Error OverlayStorage::copy_content(const PanelPath& from, const PanelPath& to,
                                   const CopyRules& rules) {
    const auto source = m_layers->find(from);
    const auto target = m_layers->find(to);
    const auto entry_of = [](const Result<Found>& found) -> Result<Entry> {
        if (!found) return found.error();
        return found->entry;
    };
    // The rules get both lookups, errors included, and decide about a missing source or an
    // existing target. The code below uses source without testing it again, so it relies on a
    // missing one being refused here.
    if (const Error refused = rules.check(entry_of(source), entry_of(target));
        refused != Error::none) {
        return refused;
    }
    const std::shared_ptr<FileBytes> copied =
        source->node != nullptr ? source->node->bytes
                                : m_layers->lower_bytes(source->lower, source->entry);
    // A host folder's copy reads its source: one the image keeps from this user fails as there.
    if (const auto& lower = copied->lower()) {
        // Only tests that the source can be opened: nothing is read, and the file closes at the
        // end of this block.
        auto opened = m_layers->lower().open(
            lower->text(), {.sharing = {.read = true, .share_read = true, .share_write = true}});
        if (!opened) return opened.error();
    }
    const DWORD attributes =
        source->node != nullptr ? source->node->attributes : source->entry.attributes;
    // The steps fail where a host folder's would; the copy takes the target's place only whole.
    for (const StoreCall step :
         {StoreCall::create, StoreCall::write, StoreCall::metadata, StoreCall::close}) {
        // An empty source has nothing to write, so its copy passes four steps, counting the rename
        // further down, where any other passes five.
        if (step == StoreCall::write && copied->size() == 0) continue;
        if (const Error struck = injected(step); struck != Error::none) return struck;
    }
    // The image's bytes stay in the image: only what the overlay wrote is copied.
    auto made = copied->copy();
    // The copy belongs to no node yet. On a later failure it goes away with made, and the budget
    // gets its pages back.
    if (!made) return made.error();
    const FileTime now = m_layers->now();
    // A copy keeps the last write of what it copies; it is accessed now, and made now if new.
    (*made)->times = {now, now, copied->times.written};
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    // An existing target keeps its node, its name and its creation time, and gets new bytes and
    // attributes. Exchanging the pointer instead of overwriting the bytes lets openings of the old
    // target go on with what they had.
    if (target) {
        const auto placed = m_layers->own(to);
        // This can still fail, so it comes before any change to the target.
        if (!placed) return placed.error();
        (*made)->times.created = (*placed)->bytes->times.created;
        (*placed)->bytes = std::move(*made);
        (*placed)->attributes = attributes;
        return Error::none;
    }
    // A new target is linked in only once its node is complete, with attributes and bytes set.
    const auto parent = m_layers->own(to.parent());
    if (!parent) return parent.error();
    auto node = m_layers->new_node(to.name());
    if (!node) return node.error();
    (*node)->attributes = attributes;
    (*node)->bytes = std::move(*made);
    m_layers->place(**parent, std::move(*node));
    return Error::none;
}

Result<std::unique_ptr<FileContent>> OverlayStorage::empty_anew(const PanelPath& path) {
    const auto node = m_layers->own(path);
    if (!node) return node.error();
    if ((*node)->folder) return Error::access_denied;
    // The steps are those of making an empty file and renaming it over the old one; there is no
    // write step because no bytes are written.
    for (const StoreCall step : {StoreCall::create, StoreCall::close, StoreCall::rename}) {
        if (const Error struck = injected(step); struck != Error::none) return struck;
    }
    // Openings of the old file keep reading its bytes.
    const FileTime now = m_layers->now();
    // The creation time is carried over, while access and last write become now. The bytes are a
    // new object, not the old one cut to zero, which would empty the file for its present openings
    // too.
    auto bytes = std::make_shared<FileBytes>(m_layers->budget(),
                                             FileTimes{(*node)->bytes->times.created, now, now});
    (*node)->bytes = bytes;
    return content(std::move(bytes));
}

Error OverlayStorage::replace_entry(const PanelPath& replaced, const PanelPath& replacement) {
    const auto source_folder = m_layers->own(replacement.parent());
    if (!source_folder) return source_folder.error();
    const auto target = m_layers->own(replaced);
    if (!target) return target.error();
    // Looked up after both calls of own, since these can put nodes into the tree and the result
    // should show where the entry stands now.
    const auto source = m_layers->find(replacement);
    if (!source) return source.error();
    auto mark = m_layers->mark_for(**source_folder, replacement.name());
    if (!mark) return mark.error();
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    // The target keeps its node and name and takes over the source's bytes and attributes. The
    // times are part of the bytes and come along, creation time included. No bytes are copied: for
    // a source with a node, both nodes share them until the source is taken out.
    if (source->node != nullptr) {
        (*target)->bytes = source->node->bytes;
        (*target)->attributes = source->node->attributes;
    } else {
        (*target)->bytes = m_layers->lower_bytes(source->lower, source->entry);
        (*target)->attributes = source->entry.attributes;
    }
    // Last, because the branches above still read the source's node.
    m_layers->take_out(**source_folder, replacement.name(), std::move(*mark));
    return Error::none;
}

Error OverlayStorage::move_entry(const PanelPath& from, const PanelPath& to) {
    const auto source_folder = m_layers->own(from.parent());
    if (!source_folder) return source_folder.error();
    const auto target_folder = m_layers->own(to.parent());
    if (!target_folder) return target_folder.error();
    // A folder of the image moves as one node that still shows what the image holds in it.
    const auto moved = m_layers->own(from);
    if (!moved) return moved.error();
    // Handled before the test for a taken name, which would find the entry itself and refuse a
    // change from "readme" to "README". The node stays where it is in its folder.
    if (from.same_entry(to)) {
        // Onto itself: only the spelling changes.
        if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
        (*moved)->name = std::u16string(to.name());
        return Error::none;
    }
    if (const auto taken = m_layers->find(to); taken) return Error::already_exists;
    // The mark and the rename step are the last things that can fail. Past them the node is out of
    // one folder and not yet in the other, and no return lies between.
    auto mark = m_layers->mark_for(**source_folder, from.name());
    if (!mark) return mark.error();
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    std::unique_ptr<Node> node = m_layers->take_out(**source_folder, from.name(), std::move(*mark));
    node->name = std::u16string(to.name());
    m_layers->place(**target_folder, std::move(node));
    return Error::none;
}

Result<Descriptor> OverlayStorage::open_host_program(const PanelPath& path) {
    const auto found = m_layers->find(path);
    if (!found) return found.error();
    if (found->entry.is_folder()) return Error::access_denied;
    // Without a node the entry is still the lower storage's, which opens it under its own path.
    if (found->node == nullptr) return m_layers->lower().open_program(found->lower.text());
    const FileBytes& bytes = *found->node->bytes;
    // A program moved or copied in the overlay has a node, yet its bytes may be untouched. It is
    // then opened by the lower path kept with the bytes, which may differ from the path asked for.
    // One write or a change of size rules this out.
    if (bytes.as_in_lower()) return m_layers->lower().open_program(bytes.lower()->text());
    return Error::not_supported;
}

}  // namespace platform::storage
