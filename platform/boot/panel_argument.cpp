/*
 * Turns the PANEL argument into a loaded profile and the places it came from. What exists on disk
 * is tried first and a bundled name second, so a file or folder of the same name hides a bundled
 * panel. The path of a loaded profile is then checked against the bundle, so that a bundled panel
 * named by its path is recognised too.
 */
#include "platform/boot/panel_argument.h"

#include "platform/boot/bundled_panel.h"
#include "platform/panel/profile_loader.h"

#include <system_error>

namespace platform::boot {
namespace {

namespace fs = std::filesystem;

// The bundled panel whose folder holds the profile file, or an empty name.
std::string bundled_name_of(const fs::path& profile_file) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(profile_file, error), error);
    if (error || folder.filename() != "panel.toml") return {};
    const fs::path bundle = fs::weakly_canonical(bundled_panels_folder(), error);
    // Two levels up from bundle/name/panel.toml is the bundle, so a profile nested deeper or
    // shallower gets no name.
    if (error || folder.parent_path().parent_path() != bundle) return {};
    const std::string name = folder.parent_path().filename().string();
    return is_bundled_panel(bundle, name) ? name : std::string();
}

}  // namespace

Result<PanelSource> panel_source(const std::string& argument) {
    PanelSource source;
    std::error_code error;
    fs::path profile_file = argument;
    if (fs::is_directory(argument, error)) {
        if (!fs::is_regular_file(profile_file / "panel.toml", error)) {
            // A copy of a device's storage, booted as the factory panel would.
            source.profile = default_profile();
            source.profile.root = fs::absolute(argument, error);
            return source;
        }
        profile_file /= "panel.toml";
        source.found_in_image = true;
    } else if (!fs::exists(argument, error) &&
               is_bundled_panel(bundled_panels_folder(), argument)) {
        // Reached when nothing on disk has that name. Other arguments go to load_profile as given,
        // and its error is returned.
        profile_file = bundled_panels_folder() / argument / "panel.toml";
    }
    Result<Profile> loaded = load_profile(profile_file);
    if (!loaded) return loaded.error();
    source.profile = std::move(*loaded);
    source.profile_file = profile_file;
    source.panel_folder = fs::absolute(profile_file, error).parent_path();
    source.bundled = bundled_name_of(profile_file);
    return source;
}

}  // namespace platform::boot
