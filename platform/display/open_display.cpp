#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_display.h"

#include <cstdlib>
#include <string_view>

namespace platform::display {
namespace {

bool has_desktop() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

DisplayResult open_display(std::optional<DisplayKind> kind, const gdi::Surface& screen) {
    if (kind == DisplayKind::headless) return {std::make_unique<HeadlessDisplay>(), {}, {}};
    if (kind == DisplayKind::window) return WindowDisplay::open(screen);
    if (!has_desktop()) return {std::make_unique<HeadlessDisplay>(), {}, {}};
    DisplayResult window = WindowDisplay::open(screen);
    if (window.display) return window;
    return {std::make_unique<HeadlessDisplay>(),
            {},
            "no window (" + window.error + "), so the panel runs headless"};
}

}  // namespace platform::display
