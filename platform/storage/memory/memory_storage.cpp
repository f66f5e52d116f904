#include "platform/storage/memory/memory_storage.h"

#include "platform/text/case_fold.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform::storage {

struct MemoryVolume {
    std::optional<std::uint64_t> capacity;
    std::uint64_t used = 0;

    std::uint64_t room() const {
        return capacity ? (*capacity > used ? *capacity - used : 0) : UINT64_MAX;
    }
};

struct MemoryNode {
    std::u16string name;
    DWORD attributes = 0;
    // A file's bytes, shared with its open contents so that all of them see every write.
    std::shared_ptr<std::vector<std::byte>> bytes;
    std::vector<std::unique_ptr<MemoryNode>> children;  // in creation order
    std::unordered_map<std::u16string, MemoryNode*> by_key;

    bool is_folder() const { return bytes == nullptr; }
    Entry entry() const { return {name, attributes, bytes ? bytes->size() : 0}; }

    MemoryNode* child(std::u16string_view child_name) const {
        const auto found = by_key.find(text::fold_case(child_name));
        return found == by_key.end() ? nullptr : found->second;
    }
};

namespace {

class MemoryContent final : public FileContent {
public:
    MemoryContent(std::shared_ptr<std::vector<std::byte>> bytes,
                  std::shared_ptr<MemoryVolume> volume)
        : m_bytes(std::move(bytes)), m_volume(std::move(volume)) {}

    Transfer read_at(std::uint64_t offset, std::span<std::byte> into) override {
        if (offset >= m_bytes->size()) return {};
        const std::size_t count = std::min<std::uint64_t>(into.size(), m_bytes->size() - offset);
        std::memcpy(into.data(), m_bytes->data() + offset, count);
        return {count, Error::none};
    }

    Transfer write_at(std::uint64_t offset, std::span<const std::byte> bytes) override {
        if (bytes.empty()) return {};
        const std::uint64_t size = m_bytes->size();
        const std::uint64_t room = m_volume->room();
        // The file may grow into the free room and no further.
        const std::uint64_t limit = room > UINT64_MAX - size ? UINT64_MAX : size + room;
        if (offset >= limit) return {0, Error::disk_full};
        const std::size_t count = std::min<std::uint64_t>(bytes.size(), limit - offset);
        const std::uint64_t end = std::max(size, offset + count);
        m_volume->used += end - size;
        m_bytes->resize(end);
        std::memcpy(m_bytes->data() + offset, bytes.data(), count);
        return {count, count < bytes.size() ? Error::disk_full : Error::none};
    }

    Result<std::uint64_t> size() const override { return std::uint64_t{m_bytes->size()}; }

    Error resize(std::uint64_t size) override {
        const std::uint64_t old_size = m_bytes->size();
        if (size > old_size && size - old_size > m_volume->room()) return Error::disk_full;
        m_volume->used = m_volume->used + size - old_size;
        m_bytes->resize(size);
        return Error::none;
    }

    Error finish() override { return Error::none; }

private:
    std::shared_ptr<std::vector<std::byte>> m_bytes;
    std::shared_ptr<MemoryVolume> m_volume;
};

}  // namespace

MemoryStorage::MemoryStorage()
    : m_root(std::make_unique<MemoryNode>()), m_volume(std::make_shared<MemoryVolume>()) {
    m_root->attributes = FILE_ATTRIBUTE_DIRECTORY;
}

MemoryStorage::~MemoryStorage() = default;

void MemoryStorage::set_capacity(std::optional<std::uint64_t> bytes) {
    m_volume->capacity = bytes;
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

Result<std::vector<Entry>> MemoryStorage::list_folder(const PanelPath& folder) {
    const auto node = find(folder);
    if (!node || !(*node)->is_folder()) return Error::path_not_found;
    std::vector<Entry> entries;
    entries.reserve((*node)->children.size());
    for (const auto& child : (*node)->children) entries.push_back(child->entry());
    return entries;
}

Error MemoryStorage::add_node(const PanelPath& path, DWORD attributes) {
    const auto parent = find(path.parent());
    if (!parent) return parent.error();
    auto node = std::make_unique<MemoryNode>();
    node->name = std::u16string(path.name());
    node->attributes = attributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        node->bytes = std::make_shared<std::vector<std::byte>>();
    }
    (*parent)->by_key.emplace(text::fold_case(node->name), node.get());
    (*parent)->children.push_back(std::move(node));
    return Error::none;
}

Error MemoryStorage::make_folder(const PanelPath& path) {
    return add_node(path, FILE_ATTRIBUTE_DIRECTORY);
}

Error MemoryStorage::make_file(const PanelPath& path) {
    return add_node(path, FILE_ATTRIBUTE_ARCHIVE);
}

Result<std::unique_ptr<FileContent>> MemoryStorage::open_content(const PanelPath& path, bool) {
    const auto node = find(path);
    if (!node) return node.error();
    if ((*node)->is_folder()) return Error::access_denied;
    return std::unique_ptr<FileContent>(std::make_unique<MemoryContent>((*node)->bytes, m_volume));
}

Error MemoryStorage::store_attributes(const PanelPath& path, DWORD attributes) {
    const auto node = find(path);
    if (!node) return node.error();
    (*node)->attributes = attributes;
    return Error::none;
}

Error MemoryStorage::remove_entry(const PanelPath& path) {
    const auto parent = find(path.parent());
    if (!parent) return parent.error();
    MemoryNode* const node = (*parent)->child(path.name());
    if (node == nullptr) return Error::file_not_found;
    if (node->bytes) m_volume->used -= node->bytes->size();
    (*parent)->by_key.erase(text::fold_case(node->name));
    std::erase_if((*parent)->children, [node](const auto& child) { return child.get() == node; });
    return Error::none;
}

Error MemoryStorage::copy_content(const PanelPath& from, const PanelPath& to,
                                  const CopyRules& rules) {
    const auto source = find(from);
    auto target = find(to);
    const auto entry_of = [](const Result<MemoryNode*>& node) -> Result<Entry> {
        if (!node) return node.error();
        return (*node)->entry();
    };
    if (const Error refused = rules.check(entry_of(source), entry_of(target));
        refused != Error::none) {
        return refused;
    }
    if (!target) {
        if (const Error made = make_file(to); made != Error::none) return made;
        target = find(to);
    }
    const std::vector<std::byte>& bytes = *(*source)->bytes;
    std::vector<std::byte>& replaced = *(*target)->bytes;
    if (bytes.size() > replaced.size() && bytes.size() - replaced.size() > m_volume->room()) {
        return Error::disk_full;
    }
    m_volume->used = m_volume->used + bytes.size() - replaced.size();
    replaced = bytes;
    (*target)->attributes = (*source)->attributes;
    return Error::none;
}

}  // namespace platform::storage
