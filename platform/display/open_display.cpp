#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_module.h"
#include "platform/install/install_layout.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::display {
namespace {

bool has_desktop() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

// The module beside the program first (a build tree, moved or not), then where an installation
// keeps it, then the build's own.
std::vector<std::filesystem::path> window_module_candidates() {
    const std::filesystem::path built = VANTREL_WINDOW_MODULE;
    std::vector<std::filesystem::path> candidates;
    if (const auto folder = install::program_folder(); !folder.empty())
        candidates.push_back(folder / built.filename());
    if (auto installed = install::installed_window_module(); !installed.empty())
        candidates.push_back(std::move(installed));
    candidates.push_back(built);
    return candidates;
}

// The module stays loaded for the rest of the run: the display it opens runs its code.
DisplayResult open_window(const gdi::Surface& screen) {
    std::string problem;
    for (const std::filesystem::path& candidate : window_module_candidates()) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            problem = dlerror();
            continue;
        }
        auto* open =
            reinterpret_cast<OpenWindowDisplay*>(dlsym(module, open_window_display_symbol));
        if (open == nullptr) return {nullptr, candidate.string() + " has no window display", {}};
        DisplayResult result;
        open(screen, result);
        return result;
    }
    return {nullptr, "the window display cannot be loaded: " + problem, {}};
}

}  // namespace

DisplayResult open_display(std::optional<DisplayKind> kind, const gdi::Surface& screen) {
    if (kind == DisplayKind::headless) return {std::make_unique<HeadlessDisplay>(), {}, {}};
    if (kind == DisplayKind::window) return open_window(screen);
    if (!has_desktop()) return {std::make_unique<HeadlessDisplay>(), {}, {}};
    DisplayResult window = open_window(screen);
    if (window.display) return window;
    return {std::make_unique<HeadlessDisplay>(),
            {},
            "no window (" + window.error + "), so the panel runs headless"};
}

}  // namespace platform::display
