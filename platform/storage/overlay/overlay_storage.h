#pragma once

#include "platform/storage/storage.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::storage {

namespace overlay {
class FileBytes;
class Layers;
}  // namespace overlay

struct OverlaySettings {
    // What the overlay's own entries and written bytes may hold together; a write past it fails
    // with disk_full, as on a full disk. The image's bytes, read or copied, cost nothing.
    std::uint64_t capacity = std::uint64_t{64} << 20;
    // What the overlay's entries are stamped with when made or written; the host's clock unless
    // given, as a host folder's files would be.
    std::function<FileTime()> now;
};

// Storage over a panel's image that never changes the image. Below lies the image, another
// storage (a host folder's), used only through its public calls and only to read; above, in
// memory, every entry a boot makes, writes, copies, moves or removes. An entry of the image reads
// from the image until the boot changes it; a removed one stays hidden; a folder of the image
// moves with everything in it; a copy of the image's file holds none of its bytes, nor does a
// file written at one place hold more than the pages written. Folders list their entries in byte
// order of the names a host folder would give them, so a boot on the overlay sees what it would
// see on the image itself, which lists so. A program the overlay wrote is not one the host can
// start: its bytes exist nowhere but in this process, and starting them would put what the boot
// wrote on the host's side; a file whose bytes are still all the image's starts as the image's.
class OverlayStorage final : public Storage {
public:
    using Layers = overlay::Layers;

    // The image and what boots on it write, to be shared by the overlays of successive boots.
    static std::shared_ptr<Layers> make_layers(std::unique_ptr<Storage> lower,
                                               OverlaySettings settings = {});
    // One boot's view, on layers that an earlier boot may have written to.
    explicit OverlayStorage(std::shared_ptr<Layers> layers);
    explicit OverlayStorage(std::unique_ptr<Storage> lower, OverlaySettings settings = {});
    ~OverlayStorage() override;

    const std::shared_ptr<Layers>& layers() const { return m_layers; }
    // What the overlay's own entries and bytes hold now, against the capacity.
    std::uint64_t held() const;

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

private:
    std::unique_ptr<FileContent> content(std::shared_ptr<overlay::FileBytes> bytes);

    std::shared_ptr<Layers> m_layers;
};

}  // namespace platform::storage
