#pragma once

#include "platform/boot/panel_argument.h"
#include "platform/result.h"
#include "platform/storage/overlay/overlay_storage.h"

#include <memory>

namespace platform::boot {

using OverlayLayers = std::shared_ptr<storage::OverlayStorage::Layers>;

// What boots on the panel's image write to while the image stays as it is: the image below,
// opened read-only, and above it in memory every write of the boots, beginning with the folders
// that the panel's empty_folders.txt lists inside its root. A listed folder whose way in the
// image passes a link or a file is an error, as it is for the bundled panel's copy. Or why the
// image cannot be booted so.
Result<OverlayLayers> overlay_panel(const PanelSource& source);

}  // namespace platform::boot
