#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <wingdi.h>

#include <optional>
#include <variant>

namespace platform::gdi {

// A device-dependent bitmap. It can be selected into one device context at a time (stock
// bitmaps into any number) and cannot be deleted while it is.
struct Bitmap {
    Surface surface;
    HDC selected_into = nullptr;
};

// What GetObject reports of a bitmap: its size and format, never its bits.
BITMAP bitmap_record(const Surface& surface);

struct Brush {
    std::optional<COLORREF> color;  // none: the hollow brush
};

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct LogicalFont {
    LOGFONTW logfont{};
};

using GdiObject = std::variant<Bitmap, Brush, Pen, LogicalFont, Region>;

}  // namespace platform::gdi
