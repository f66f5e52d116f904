#pragma once

#include "platform/fonts/font.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_line.h"

#include <string_view>

namespace platform::gdi {

// DrawText in a logical rectangle: lines broken at CR/LF (and between words with
// DT_WORDBREAK) unless DT_SINGLELINE; DT_LEFT/DT_CENTER/DT_RIGHT; DT_VCENTER and DT_BOTTOM for
// a single line; clipped to the rectangle unless DT_NOCLIP; "&x" underlines x unless
// DT_NOPREFIX; DT_EXPANDTABS sets tab stops every eight average character widths (without it a
// tab takes no room). DT_CALCRECT draws nothing and sets the rectangle's right to fit the text
// and its bottom to the text's bottom. Returns the text's height; for DT_VCENTER and DT_BOTTOM,
// the offset from the rectangle's top to the text's bottom, measuring or drawing.
// With a memo, lines drawn as before over the same pixels are copied.
int draw_text(DeviceContext& dc, fonts::Font& font, TextDecorations decorations,
              std::u16string_view text, Rect& rect, UINT format, LineMemo* memo = nullptr);

}  // namespace platform::gdi
