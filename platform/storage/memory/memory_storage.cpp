#include "platform/storage/memory/memory_storage.h"

#include "platform/text/case_fold.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform::storage {

struct MemoryVolume {
    std::optional<std::uint64_t> capacity;
    std::uint64_t used = 0;
    MemoryStorage::TimeSource now;

    std::uint64_t room() const {
        return capacity ? (*capacity > used ? *capacity - used : 0) : UINT64_MAX;
    }
    FileTime time() const { return now ? now() : 0; }
};

// What an entry holds besides its name: shared with a file's open contents, so that all of them
// see every write and stamp its times.
struct MemoryData {
    std::vector<std::byte> bytes;
    FileTimes times;

    void written_at(FileTime time) { times.accessed = times.written = time; }
};

struct MemoryNode {
    std::u16string name;
    DWORD attributes = 0;
    bool folder = false;
    std::shared_ptr<MemoryData> data = std::make_shared<MemoryData>();
    std::vector<std::unique_ptr<MemoryNode>> children;  // in creation order
    std::unordered_map<std::u16string, MemoryNode*> by_key;

    bool is_folder() const { return folder; }
    Entry entry() const {
        return {name, reported_attributes(attributes), folder ? 0 : data->bytes.size(),
                data->times};
    }

    MemoryNode* child(std::u16string_view child_name) const {
        const auto found = by_key.find(text::fold_case(child_name));
        return found == by_key.end() ? nullptr : found->second;
    }
    void adopt(std::unique_ptr<MemoryNode> node) {
        by_key.emplace(text::fold_case(node->name), node.get());
        children.push_back(std::move(node));
    }
    std::unique_ptr<MemoryNode> release(MemoryNode* node) {
        by_key.erase(text::fold_case(node->name));
        const auto found = std::find_if(children.begin(), children.end(),
                                        [node](const auto& child) { return child.get() == node; });
        std::unique_ptr<MemoryNode> released = std::move(*found);
        children.erase(found);
        return released;
    }
};

namespace {

class MemoryContent final : public FileContent {
public:
    MemoryContent(std::shared_ptr<MemoryData> data, std::shared_ptr<MemoryVolume> volume,
                  std::shared_ptr<FaultPlan> faults)
        : m_data(std::move(data)), m_volume(std::move(volume)), m_faults(std::move(faults)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override {
        const std::vector<std::byte>& bytes = m_data->bytes;
        if (offset >= bytes.size()) return {};
        const std::size_t count = std::min<std::uint64_t>(into.size(), bytes.size() - offset);
        std::memcpy(into.data(), bytes.data() + offset, count);
        return {count, Error::none};
    }

    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override {
        if (bytes.empty()) return {};
        if (const Error struck = injected(StoreCall::write); struck != Error::none) {
            return {0, struck};
        }
        std::vector<std::byte>& stored = m_data->bytes;
        const std::uint64_t size = stored.size();
        const std::uint64_t room = m_volume->room();
        // The file may grow into the free room and no further.
        const std::uint64_t limit = room > UINT64_MAX - size ? UINT64_MAX : size + room;
        if (offset >= limit) return {0, Error::disk_full};
        const std::size_t count = std::min<std::uint64_t>(bytes.size(), limit - offset);
        const std::uint64_t end = std::max(size, offset + count);
        m_volume->used += end - size;
        stored.resize(end);
        std::memcpy(stored.data() + offset, bytes.data(), count);
        m_data->written_at(m_volume->time());
        return {count, count < bytes.size() ? Error::disk_full : Error::none};
    }

    Result<std::uint64_t> size() const override { return std::uint64_t{m_data->bytes.size()}; }

    Error resize(std::uint64_t size) override {
        const std::uint64_t old_size = m_data->bytes.size();
        if (size > old_size && size - old_size > m_volume->room()) return Error::disk_full;
        m_volume->used = m_volume->used + size - old_size;
        m_data->bytes.resize(size);
        m_data->written_at(m_volume->time());
        return Error::none;
    }

    Result<FileTimes> times() const override { return m_data->times; }

    Error finish() override { return injected(StoreCall::close); }

private:
    Error injected(StoreCall call) { return m_faults ? m_faults->next(call) : Error::none; }

    std::shared_ptr<MemoryData> m_data;
    std::shared_ptr<MemoryVolume> m_volume;
    std::shared_ptr<FaultPlan> m_faults;
};

}  // namespace

MemoryStorage::MemoryStorage()
    : m_root(std::make_unique<MemoryNode>()), m_volume(std::make_shared<MemoryVolume>()) {
    m_root->attributes = FILE_ATTRIBUTE_DIRECTORY;
    m_root->folder = true;
}

MemoryStorage::~MemoryStorage() = default;

void MemoryStorage::set_capacity(std::optional<std::uint64_t> bytes) {
    m_volume->capacity = bytes;
}

void MemoryStorage::set_time_source(TimeSource now) {
    m_volume->now = std::move(now);
}

Result<MemoryNode*> MemoryStorage::find(const PanelPath& path) {
    MemoryNode* node = m_root.get();
    const auto& components = path.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!node->is_folder()) return Error::path_not_found;
        node = node->child(components[i]);
        if (node == nullptr) {
            return i + 1 == components.size() ? Error::file_not_found : Error::path_not_found;
        }
    }
    return node;
}

Result<Entry> MemoryStorage::stat(const PanelPath& path) {
    const auto node = find(path);
    if (!node) return node.error();
    return (*node)->entry();
}

Result<std::unique_ptr<Listing>> MemoryStorage::open_listing(const PanelPath& folder) {
    const auto node = find(folder);
    if (!node || !(*node)->is_folder()) return Error::path_not_found;
    // Read at once: the entries stay as they were when the listing began, whatever changes next.
    std::vector<Entry> entries;
    entries.reserve((*node)->children.size());
    for (const auto& child : (*node)->children) entries.push_back(child->entry());
    return std::unique_ptr<Listing>(std::make_unique<EntryList>(std::move(entries)));
}

Error MemoryStorage::add_node(const PanelPath& path, DWORD attributes) {
    const auto parent = find(path.parent());
    if (!parent) return parent.error();
    if (const Error struck = injected(StoreCall::create); struck != Error::none) return struck;
    auto node = std::make_unique<MemoryNode>();
    node->name = std::u16string(path.name());
    node->attributes = attributes;
    node->folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const FileTime now = m_volume->time();
    node->data->times = {now, now, now};
    (*parent)->adopt(std::move(node));
    return Error::none;
}

Error MemoryStorage::make_folder(const PanelPath& path) {
    return add_node(path, FILE_ATTRIBUTE_DIRECTORY);
}

Result<std::unique_ptr<FileContent>> MemoryStorage::make_file(const PanelPath& path,
                                                              DWORD attributes) {
    if (attributes != FILE_ATTRIBUTE_ARCHIVE) {
        if (const Error struck = injected(StoreCall::metadata); struck != Error::none) {
            return struck;
        }
    }
    if (const Error added = add_node(path, attributes); added != Error::none) return added;
    return open_content(path, true);
}

Result<std::unique_ptr<FileContent>> MemoryStorage::open_content(const PanelPath& path, bool) {
    const auto node = find(path);
    if (!node) return node.error();
    if ((*node)->is_folder()) return Error::access_denied;
    return std::unique_ptr<FileContent>(
        std::make_unique<MemoryContent>((*node)->data, m_volume, fault_plan()));
}

Error MemoryStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    const auto node = find(path);
    if (!node) return node.error();
    if (const Error struck = injected(StoreCall::metadata); struck != Error::none) return struck;
    (*node)->attributes = attributes;
    return Error::none;
}

Error MemoryStorage::remove_entry(const PanelPath& path) {
    const auto parent = find(path.parent());
    if (!parent) return parent.error();
    MemoryNode* const node = (*parent)->child(path.name());
    if (node == nullptr) return Error::file_not_found;
    if (!node->is_folder()) m_volume->used -= node->data->bytes.size();
    (*parent)->release(node);
    return Error::none;
}

Error MemoryStorage::copy_content(const PanelPath& from, const PanelPath& to,
                                  const CopyRules& rules) {
    const auto source = find(from);
    const auto target = find(to);
    const auto entry_of = [](const Result<MemoryNode*>& node) -> Result<Entry> {
        if (!node) return node.error();
        return (*node)->entry();
    };
    if (const Error refused = rules.check(entry_of(source), entry_of(target));
        refused != Error::none) {
        return refused;
    }
    const MemoryData& copied = *(*source)->data;
    // The copy is whole before it takes the target's place, so the old target's bytes still
    // count while it is made; the steps fail where a host folder's would.
    if (copied.bytes.size() > m_volume->room()) return Error::disk_full;
    for (const StoreCall step :
         {StoreCall::create, StoreCall::write, StoreCall::metadata, StoreCall::close}) {
        if (step == StoreCall::write && copied.bytes.empty()) continue;
        if (const Error struck = injected(step); struck != Error::none) return struck;
    }
    auto made = std::make_shared<MemoryData>();
    made->bytes = copied.bytes;
    // A copy keeps the last write of what it copies; it is accessed now, and made now if new.
    made->times = {m_volume->time(), m_volume->time(), copied.times.written};
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    if (!target) {
        if (const Error added = add_node(to, FILE_ATTRIBUTE_ARCHIVE); added != Error::none) {
            return added;
        }
    }
    MemoryNode* const placed = *find(to);
    if (target) made->times.created = placed->data->times.created;
    m_volume->used = m_volume->used + made->bytes.size() - placed->data->bytes.size();
    placed->data = std::move(made);
    placed->attributes = (*source)->attributes;
    return Error::none;
}

Result<std::unique_ptr<FileContent>> MemoryStorage::empty_anew(const PanelPath& path) {
    const auto node = find(path);
    if (!node) return node.error();
    if ((*node)->is_folder()) return Error::access_denied;
    for (const StoreCall step : {StoreCall::create, StoreCall::close, StoreCall::rename}) {
        if (const Error struck = injected(step); struck != Error::none) return struck;
    }
    auto emptied = std::make_shared<MemoryData>();
    const FileTime now = m_volume->time();
    emptied->times = {(*node)->data->times.created, now, now};
    m_volume->used -= (*node)->data->bytes.size();
    (*node)->data = std::move(emptied);
    return open_content(path, true);
}

Error MemoryStorage::replace_entry(const PanelPath& replaced, const PanelPath& replacement) {
    const auto target = find(replaced);
    if (!target) return target.error();
    const auto source_folder = find(replacement.parent());
    if (!source_folder) return source_folder.error();
    MemoryNode* const source = (*source_folder)->child(replacement.name());
    if (source == nullptr) return Error::file_not_found;
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    m_volume->used -= (*target)->data->bytes.size();
    (*target)->data = source->data;
    (*target)->attributes = source->attributes;
    (*source_folder)->release(source);
    return Error::none;
}

Error MemoryStorage::move_entry(const PanelPath& from, const PanelPath& to) {
    const auto source_folder = find(from.parent());
    const auto target_folder = find(to.parent());
    if (!source_folder) return source_folder.error();
    if (!target_folder) return target_folder.error();
    MemoryNode* const moved = (*source_folder)->child(from.name());
    if (moved == nullptr) return Error::file_not_found;
    MemoryNode* const taken = (*target_folder)->child(to.name());
    if (const Error struck = injected(StoreCall::rename); struck != Error::none) return struck;
    if (taken == moved) {
        // Onto itself: only the spelling changes, and its place in the listing stays.
        moved->name = std::u16string(to.name());
        return Error::none;
    }
    if (taken != nullptr) return Error::already_exists;
    std::unique_ptr<MemoryNode> node = (*source_folder)->release(moved);
    node->name = std::u16string(to.name());
    (*target_folder)->adopt(std::move(node));
    return Error::none;
}

}  // namespace platform::storage
