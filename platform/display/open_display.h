#pragma once

#include "platform/display/display.h"
#include "platform/display/display_kind.h"
#include "platform/gdi/surface.h"

#include <optional>

namespace platform::display {

// Opens the display of that kind for the screen. Without a kind: a window when there is a
// desktop ($DISPLAY or $WAYLAND_DISPLAY) and a window opens there, else headless, with a
// notice when the window would not open.
DisplayResult open_display(std::optional<DisplayKind> kind, const gdi::Surface& screen);

}  // namespace platform::display
