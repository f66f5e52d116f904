#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_module.h"
#include "platform/install/module.h"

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
Result<std::unique_ptr<Display>> open_window(const ScreenSource& screen) {
    const auto open =
        install::module_entry<OpenWindowDisplay>(window_module, open_window_display_symbol);
    if (!open) return "the window display cannot be loaded: " + open.error();
    Result<std::unique_ptr<Display>> window =
        std::string("the window display module gave no answer");
    (*open)(screen(), window);
    return window;
}

OpenedDisplay headless() {
    return {std::make_unique<HeadlessDisplay>(), {}};
}

}  // namespace

std::string missing_desktop() {
    if (has_desktop()) return {};
    return "DISPLAY (or WAYLAND_DISPLAY) is unset: there is no desktop to open a window on";
}

Result<OpenedDisplay> open_display(std::optional<DisplayKind> kind, const ScreenSource& screen) {
    if (kind == DisplayKind::headless || (!kind && !has_desktop())) return headless();
    // SDL would try its drivers one after another and name only the last one's failure.
    if (std::string missing = missing_desktop(); !missing.empty()) return missing;
    Result<std::unique_ptr<Display>> window = open_window(screen);
    if (window) return OpenedDisplay{std::move(*window), {}};
    if (kind == DisplayKind::window) return window.error();
    OpenedDisplay fallback = headless();
    fallback.notice = "no window (" + window.error() + "), so the panel runs headless";
    return fallback;
}

}  // namespace platform::display
