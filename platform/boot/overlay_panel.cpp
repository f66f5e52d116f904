#include "platform/boot/overlay_panel.h"

#include "platform/boot/bundled_panel.h"
#include "platform/storage/host/host_storage.h"
#include "platform/text/utf.h"

#include <system_error>

namespace platform::boot {
namespace {

namespace fs = std::filesystem;
using storage::Error;
using storage::PanelPath;

// The panel's path of a folder listed inside the root, after a look on the host at what lies on
// its way there: nothing is made below a link or a file of the image, as nothing would be on a
// copy of it.
Result<PanelPath> listed_path(const fs::path& root, const fs::path& inside) {
    const std::string shown = (root / inside).string();
    fs::path at = root;
    bool in_image = true;
    std::u16string text;
    for (const fs::path& name : inside) {
        at /= name;
        if (in_image) {
            std::error_code error;
            const fs::file_status status = fs::symlink_status(at, error);
            if (fs::is_symlink(status)) {
                return "cannot create " + shown + ": " + at.string() +
                       " is a link, which is not followed";
            }
            if (!fs::exists(status)) {
                in_image = false;
            } else if (!fs::is_directory(status)) {
                return "cannot create " + shown + ": " + at.string() + " is not a folder";
            }
        }
        text += u'\\';
        text += text::from_utf8(name.string());
    }
    const auto path = PanelPath::parse(text);
    if (!path) return "cannot create " + shown + ": the panel has no name for it";
    return *path;
}

std::string why_not_made(Error error) {
    if (error == Error::path_not_found) return "a file stands on its way";
    if (error == Error::disk_full) return "the memory held for the boot's writes is full";
    return "error " + std::to_string(platform::win32_error(error));
}

// Makes the folder and those it lies in that are missing, as the panel would one by one.
Result<void> make_folder(storage::Storage& overlay, const PanelPath& folder,
                         const std::string& shown) {
    PanelPath at;
    for (const std::u16string& component : folder.components()) {
        at = at.child(component);
        const auto found = overlay.entry(at.text());
        Error made = Error::none;
        if (found) {
            if (!found->is_folder()) made = Error::path_not_found;
        } else if (found.error() == Error::file_not_found) {
            made = overlay.create_directory(at.text());
        } else {
            made = found.error();
        }
        if (made != Error::none) return "cannot create " + shown + ": " + why_not_made(made);
    }
    return {};
}

}  // namespace

Result<OverlayLayers> overlay_panel(const PanelSource& source) {
    auto image = storage::HostStorage::open(source.profile.root,
                                            storage::HostStorage::FolderChecks::watched_when_busy,
                                            storage::HostStorage::Access::read_only);
    if (!image) return image.error();
    OverlayLayers layers = storage::OverlayStorage::make_layers(std::move(*image));
    // Folders the panel's sources could not hold (git keeps no empty folder).
    if (source.panel_folder.empty()) return layers;
    const Result<std::vector<fs::path>> listed = listed_empty_folders(source.panel_folder);
    if (!listed) return listed.error();
    std::error_code error;
    const fs::path root = fs::absolute(source.profile.root, error).lexically_normal();
    storage::OverlayStorage overlay(layers);
    for (const fs::path& folder : *listed) {
        const fs::path inside =
            (source.panel_folder / folder).lexically_normal().lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") continue;
        const Result<PanelPath> path = listed_path(root, inside);
        if (!path) return path.error();
        if (Result<void> made = make_folder(overlay, *path, (root / inside).string()); !made) {
            return made.error();
        }
    }
    return layers;
}

}  // namespace platform::boot
