#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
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

// The module beside the program first, so an installed copy finds its own; then the build's.
std::vector<std::string> window_module_candidates() {
    std::vector<std::string> candidates;
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length > 0) {
        std::string folder(program, static_cast<std::size_t>(length));
        folder.erase(folder.rfind('/') + 1);
        candidates.push_back(folder + "vantrel_window.so");
    }
    candidates.push_back(VANTREL_WINDOW_MODULE);
    return candidates;
}

// The module stays loaded for the rest of the run: the display it opens runs its code.
DisplayResult open_window(const gdi::Surface& screen) {
    std::string problem;
    for (const std::string& candidate : window_module_candidates()) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            problem = dlerror();
            continue;
        }
        auto* open =
            reinterpret_cast<OpenWindowDisplay*>(dlsym(module, open_window_display_symbol));
        if (open == nullptr) return {nullptr, candidate + " has no window display", {}};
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
