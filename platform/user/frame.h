#pragma once

#include "platform/gdi/geometry.h"

#include <windef.h>

namespace platform::user {

// The non-client part of a window: its border and its caption bar.
inline constexpr int caption_height = 20;
inline constexpr int thin_border = 1;
inline constexpr int dialog_frame = 3;
inline constexpr int client_edge = 2;

struct FrameMetrics {
    int border = 0;   // on every side
    int caption = 0;  // below the top border
};

FrameMetrics frame_metrics(DWORD style, DWORD ex_style);
bool has_frame(DWORD style, DWORD ex_style);
// The client rectangle of a window rectangle, in the same coordinates.
gdi::Rect client_area(const gdi::Rect& window, DWORD style, DWORD ex_style);

}  // namespace platform::user
