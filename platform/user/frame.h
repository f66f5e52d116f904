#pragma once

#include "platform/gdi/geometry.h"

#include <windef.h>
#include <winuser.h>

#include <algorithm>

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

// Inline, as every window rectangle on the way to a paint goes through them.
inline FrameMetrics frame_metrics(DWORD style, DWORD ex_style) {
    FrameMetrics metrics;
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (ex_style & WS_EX_DLGMODALFRAME))
        metrics.border = dialog_frame;
    else if (style & WS_BORDER)
        metrics.border = thin_border;
    if (ex_style & WS_EX_CLIENTEDGE) metrics.border += client_edge;
    if ((style & WS_CAPTION) == WS_CAPTION) metrics.caption = caption_height;
    return metrics;
}
inline bool has_frame(DWORD style, DWORD ex_style) {
    const FrameMetrics metrics = frame_metrics(style, ex_style);
    return metrics.border > 0 || metrics.caption > 0;
}
// The client rectangle of a window rectangle, in the same coordinates.
inline gdi::Rect client_area(const gdi::Rect& window, DWORD style, DWORD ex_style) {
    const FrameMetrics m = frame_metrics(style, ex_style);
    const int left = window.left + m.border;
    const int top = window.top + m.border + m.caption;
    return {left, top, std::max(left, window.right - m.border),
            std::max(top, window.bottom - m.border)};
}

}  // namespace platform::user
