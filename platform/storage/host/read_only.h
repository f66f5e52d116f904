/*
 * Overrides the HostStorage calls that change the panel, and the one that opens content, so that a
 * caller holding a Storage meets the refusals through virtual dispatch. Status and listings are
 * inherited, and no state is added. A changing call added to HostStorage needs an override here
 * too, or it would reach the host.
 */
#pragma once

#include "platform/storage/host/host_storage.h"

namespace platform::storage {

// The host storage that reads as any and refuses every change before the host is touched.
class HostStorage::ReadOnly final : public HostStorage {
public:
    using HostStorage::HostStorage;

protected:
    Error make_folder(const PanelPath& path) override;
    Result<std::unique_ptr<FileContent>> make_file(const PanelPath& path,
                                                   DWORD attributes) override;
    // Refused only when writable; reading goes on to the base.
    Result<std::unique_ptr<FileContent>> open_content(const PanelPath& path,
                                                      bool writable) override;
    Error store_attributes(const PanelPath& path, DWORD attributes) override;
    Error remove_entry(const PanelPath& path) override;
    Error copy_content(const PanelPath& from, const PanelPath& to, const CopyRules& rules) override;
    Result<std::unique_ptr<FileContent>> empty_anew(const PanelPath& path) override;
    Error replace_entry(const PanelPath& replaced, const PanelPath& replacement) override;
    Error move_entry(const PanelPath& from, const PanelPath& to) override;
};

}  // namespace platform::storage
