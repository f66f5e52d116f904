#pragma once

#include "platform/display/display.h"
#include "platform/display/display_kind.h"
#include "platform/gdi/surface.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::display {

// The screen, asked for only by a window, which shows it as it opens: a headless run never
// makes the framebuffer for the display's sake.
using ScreenSource = std::function<const gdi::Surface&()>;

// Why no window can be opened at all, without trying: neither $DISPLAY nor $WAYLAND_DISPLAY names
// a desktop. Empty when one does.
std::string missing_desktop();

// Opens the display of that kind for the screen. Without a kind: a window when there is a
// desktop ($DISPLAY or $WAYLAND_DISPLAY) and a window opens there, else headless, with a
// notice when the window would not open. Or why the display of that kind could not be opened.
Result<OpenedDisplay> open_display(std::optional<DisplayKind> kind, const ScreenSource& screen);

}  // namespace platform::display
