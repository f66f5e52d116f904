#pragma once

#include "platform/storage/overlay/overlay_bytes.h"
#include "platform/storage/storage.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::storage::overlay {

// An entry the overlay holds: one of its own, one of the image's that it has changed or that lies
// on the way to one, or a mark that hides the image's entry of its name.
struct Node {
    std::u16string name;  // as stored
    DWORD attributes = 0;
    bool folder = false;
    bool hides = false;
    FileTimes times;                   // a folder's; a file's are its bytes'
    std::shared_ptr<FileBytes> bytes;  // a file's
    // The image's folder whose entries show in this one but for the names the overlay holds; none
    // for a folder made in the overlay.
    std::optional<PanelPath> lower;
    std::map<std::u16string, std::unique_ptr<Node>> children;  // by folded name
    Charge charge;

    Entry entry() const;
};

// Where a path lies: at an entry the overlay holds, or at one of the image's the overlay has left
// as it is.
struct Found {
    Node* node = nullptr;
    PanelPath lower;  // without a node
    Entry entry;
};

// The image below, read through the public calls of its storage and never written, and above it
// in memory every entry the overlay changed, made or hid.
class Layers {
public:
    using TimeSource = std::function<FileTime()>;

    Layers(std::unique_ptr<Storage> lower, std::uint64_t capacity, TimeSource now);
    Layers(const Layers&) = delete;
    Layers& operator=(const Layers&) = delete;

    Storage& lower() { return *m_lower; }
    const std::shared_ptr<Budget>& budget() const { return m_budget; }
    FileTime now() const { return m_now(); }

    Result<Found> find(const PanelPath& path);
    // The overlay's node for an existing entry, made from the image's where it has none yet
    // (disk_full past the budget). The root's is the root.
    Result<Node*> own(const PanelPath& path);
    // The bytes of a file of the image as the overlay finds them unchanged, shared by every
    // opening of that file and by the node the overlay may make of it later, so that all of them
    // see each write.
    std::shared_ptr<FileBytes> lower_bytes(const PanelPath& lower, const Entry& entry);

    // A node of the overlay's own, charged to the budget.
    Result<std::unique_ptr<Node>> new_node(std::u16string_view name);
    // Whether the image shows an entry of that name in the folder, which the overlay hides once
    // its own entry there goes.
    bool shows_lower(const Node& folder, std::u16string_view name);
    // The mark that hiding an entry of the folder will take, where it needs one.
    Result<std::unique_ptr<Node>> mark_for(const Node& folder, std::u16string_view name);
    // Takes the folder's entry of that name out, leaving the mark in its place where given.
    std::unique_ptr<Node> take_out(Node& folder, std::u16string_view name,
                                   std::unique_ptr<Node> mark);
    // Puts a node in the folder under its name, which is free there or hidden.
    void place(Node& folder, std::unique_ptr<Node> node);

private:
    Result<std::unique_ptr<Node>> node_from_lower(const PanelPath& lower, const Entry& entry);

    std::unique_ptr<Storage> m_lower;
    std::shared_ptr<Budget> m_budget;
    TimeSource m_now;
    std::unique_ptr<Node> m_root;
    // Files of the image open unchanged, by key of their path in the image.
    std::unordered_map<std::u16string, std::weak_ptr<FileBytes>> m_lower_files;
    std::size_t m_sweep_at = 64;
};

}  // namespace platform::storage::overlay
