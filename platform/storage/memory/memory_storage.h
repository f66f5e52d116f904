#pragma once

#include "platform/storage/storage.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::storage {

struct MemoryNode;
struct MemoryVolume;

// Storage held in memory, for tests: nothing touches the host, folders list their entries in
// the order they were created, and every attribute word can be set.
class MemoryStorage final : public Storage {
public:
    MemoryStorage();
    ~MemoryStorage() override;

    using TimeSource = std::function<FileTime()>;

    // The bytes all files together may hold; a write past it fails with disk_full.
    void set_capacity(std::optional<std::uint64_t> bytes);
    // What entries are stamped with when made, written or copied onto; without a source every
    // time reads 0. Open files call it too, so it must outlive them.
    void set_time_source(TimeSource now);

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

private:
    Result<MemoryNode*> find(const PanelPath& path);
    Error add_node(const PanelPath& path, DWORD attributes);

    std::unique_ptr<MemoryNode> m_root;
    std::shared_ptr<MemoryVolume> m_volume;
};

}  // namespace platform::storage
