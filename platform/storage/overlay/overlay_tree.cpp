#include "platform/storage/overlay/overlay_tree.h"

#include "platform/text/case_fold.h"

#include <algorithm>

namespace platform::storage::overlay {
namespace {

// What a node costs the budget besides a file's bytes: its own fields, its name and its place
// in its folder.
std::uint64_t node_cost(std::u16string_view name) {
    return 256 + 4 * name.size();
}

}  // namespace

Entry Node::entry() const {
    return {name, reported_attributes(attributes), folder ? 0 : bytes->size(),
            folder ? times : bytes->times};
}

Layers::Layers(std::unique_ptr<Storage> lower, std::uint64_t capacity, TimeSource now)
    : m_lower(std::move(lower)),
      m_budget(std::make_shared<Budget>(capacity)),
      m_now(std::move(now)),
      m_root(std::make_unique<Node>()) {
    m_root->attributes = FILE_ATTRIBUTE_DIRECTORY;
    m_root->folder = true;
    m_root->lower = PanelPath();
}

Result<Found> Layers::find(const PanelPath& path) {
    Node* node = m_root.get();
    const auto& components = path.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Error missing =
            i + 1 == components.size() ? Error::file_not_found : Error::path_not_found;
        if (!node->folder) return Error::path_not_found;
        const auto child = node->children.find(text::fold_case(components[i]));
        if (child != node->children.end()) {
            if (child->second->hides) return missing;
            node = child->second.get();
            continue;
        }
        if (!node->lower) return missing;
        // The rest of the path lies in the image, as the overlay found it.
        PanelPath lower = *node->lower;
        for (std::size_t j = i; j < components.size(); ++j) lower = lower.child(components[j]);
        auto entry = m_lower->entry(lower.text());
        if (!entry) return entry.error();
        return Found{nullptr, std::move(lower), std::move(*entry)};
    }
    return Found{node, {}, node->entry()};
}

Result<Node*> Layers::own(const PanelPath& path) {
    Node* node = m_root.get();
    const auto& components = path.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const Error missing = last ? Error::file_not_found : Error::path_not_found;
        if (!node->folder) return Error::path_not_found;
        std::u16string key = text::fold_case(components[i]);
        if (const auto child = node->children.find(key); child != node->children.end()) {
            if (child->second->hides) return missing;
            node = child->second.get();
            continue;
        }
        if (!node->lower) return missing;
        PanelPath lower = node->lower->child(components[i]);
        const auto entry = m_lower->entry(lower.text());
        if (!entry) return entry.error() == Error::file_not_found ? missing : entry.error();
        auto made = node_from_lower(lower, *entry);
        if (!made) return made.error();
        node = node->children.emplace(std::move(key), std::move(*made)).first->second.get();
    }
    return node;
}

Result<std::unique_ptr<Node>> Layers::node_from_lower(const PanelPath& lower, const Entry& entry) {
    auto node = new_node(entry.name);
    if (!node) return node.error();
    (*node)->attributes = entry.attributes;
    (*node)->folder = entry.is_folder();
    if ((*node)->folder) {
        (*node)->times = entry.times;
        (*node)->lower = lower;
    } else {
        (*node)->bytes = lower_bytes(lower, entry);
    }
    return node;
}

std::shared_ptr<FileBytes> Layers::lower_bytes(const PanelPath& lower, const Entry& entry) {
    std::u16string key = lower.key();
    if (const auto known = m_lower_files.find(key); known != m_lower_files.end()) {
        if (auto live = known->second.lock()) return live;
    }
    auto bytes = std::make_shared<FileBytes>(m_budget, lower, entry.size, entry.times);
    if (m_lower_files.size() >= m_sweep_at) {
        std::erase_if(m_lower_files, [](const auto& file) { return file.second.expired(); });
        m_sweep_at = std::max<std::size_t>(64, 2 * m_lower_files.size());
    }
    m_lower_files[std::move(key)] = bytes;
    return bytes;
}

Result<std::unique_ptr<Node>> Layers::new_node(std::u16string_view name) {
    auto charge = Charge::take(m_budget, node_cost(name));
    if (!charge) return Error::disk_full;
    auto node = std::make_unique<Node>();
    node->name = std::u16string(name);
    node->charge = std::move(*charge);
    return node;
}

bool Layers::shows_lower(const Node& folder, std::u16string_view name) {
    return folder.lower && m_lower->entry(folder.lower->child(name).text()).ok();
}

Result<std::unique_ptr<Node>> Layers::mark_for(const Node& folder, std::u16string_view name) {
    if (!shows_lower(folder, name)) return std::unique_ptr<Node>();
    auto mark = new_node(name);
    if (!mark) return mark.error();
    (*mark)->hides = true;
    return mark;
}

std::unique_ptr<Node> Layers::take_out(Node& folder, std::u16string_view name,
                                       std::unique_ptr<Node> mark) {
    std::u16string key = text::fold_case(name);
    std::unique_ptr<Node> taken;
    if (const auto child = folder.children.find(key); child != folder.children.end()) {
        taken = std::move(child->second);
        folder.children.erase(child);
    }
    if (mark) folder.children.emplace(std::move(key), std::move(mark));
    return taken;
}

void Layers::place(Node& folder, std::unique_ptr<Node> node) {
    folder.children[text::fold_case(node->name)] = std::move(node);
}

}  // namespace platform::storage::overlay
