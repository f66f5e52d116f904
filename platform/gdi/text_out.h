#pragma once

#include "platform/fonts/font.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_line.h"

#include <optional>
#include <string_view>

namespace platform::gdi {

// ExtTextOut: (x, y) is placed by the DC's text alignment (top-left of the cell by default).
// ETO_OPAQUE fills the rectangle with the background colour even without text; ETO_CLIPPED
// keeps the text inside it. In the opaque background mode the text's cells are filled too.
// Without a font only the rectangle can be filled: false when there is text to draw. With a
// memo, a line drawn as before over the same pixels is copied.
bool text_out(DeviceContext& dc, fonts::Font* font, TextDecorations decorations, int x, int y,
              UINT options, const std::optional<Rect>& rect, std::u16string_view text,
              const int* dx, LineMemo* memo = nullptr);

struct TextExtent {
    Size size;  // advances summed, and the cell height
    int fit = 0;
};

// The extent of the text; `fit` counts the units whose partial extent stays within
// max_extent (all of them when it is negative). partial_extents, when given, receives the
// extent of the text up to and including each unit.
TextExtent text_extent(fonts::Font& font, std::u16string_view text, int max_extent,
                       int* partial_extents);

}  // namespace platform::gdi
