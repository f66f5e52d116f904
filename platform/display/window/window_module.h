#pragma once

#include "platform/display/display.h"

namespace platform::display {

inline constexpr char window_module[] = "vantrel_window.so";

// The entry point of the window display module: opens the window showing the screen, or says why
// it could not, in place of what the caller put in opened.
using OpenWindowDisplay = void(const gdi::Surface& screen,
                               Result<std::unique_ptr<Display>>& opened);
inline constexpr char open_window_display_symbol[] = "vantrel_open_window_display";

}  // namespace platform::display
