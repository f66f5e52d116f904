#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_module.h"
#include "platform/modules/module.h"

#include <cstdlib>

namespace platform::display {
namespace {

bool has_desktop() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

// The module stays loaded for the rest of the run: the display it opens runs its code.
DisplayResult open_window(const ScreenSource& screen) {
    const auto open = modules::entry<OpenWindowDisplay>(window_module, open_window_display_symbol);
    if (!open) return {nullptr, "the window display cannot be loaded: " + open.error(), {}};
    DisplayResult result;
    (*open)(screen(), result);
    return result;
}

}  // namespace

DisplayResult open_display(std::optional<DisplayKind> kind, const ScreenSource& screen) {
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
