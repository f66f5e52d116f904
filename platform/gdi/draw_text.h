#pragma once

#include "platform/fonts/font.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_line.h"

#include <string_view>

namespace platform::gdi {

// How a caller told DrawText where its text ends. The ways differ only for a text of no
// characters:
enum class TextEnd {
    // A count of characters. A count of 0 of the empty string is an empty line, measured and
    // placed as any line is.
    counted,
    // The string's terminator (a count of -1). The empty string is answered with a line's
    // height before any placement: DT_CALCRECT gives it no width, and a line's height only with
    // DT_SINGLELINE.
    terminator,
    // A count of 0 of a string that goes on: a line's height is answered and nothing is
    // measured or drawn, the rectangle left as it was.
    cut_short,
};

// DrawText in a logical rectangle: lines broken at CR/LF (and between words with
// DT_WORDBREAK) unless DT_SINGLELINE; DT_LEFT/DT_CENTER/DT_RIGHT; DT_VCENTER and DT_BOTTOM for
// a single line; clipped to the rectangle unless DT_NOCLIP; "&x" underlines x unless
// DT_NOPREFIX; DT_EXPANDTABS sets tab stops every eight average character widths (without it a
// tab takes no room). DT_CALCRECT draws nothing and sets the rectangle's right to fit the text
// and its bottom to the text's bottom. Returns the offset from the rectangle's top to the text's
// bottom, measuring or drawing: the text's height, but for DT_VCENTER and DT_BOTTOM, which move
// the line; an offset of 0 is answered as 1, so that the answer is 0 only for a failure.
// With a memo, lines drawn as before over the same pixels are copied.
int draw_text(DeviceContext& dc, fonts::Font& font, TextDecorations decorations,
              std::u16string_view text, TextEnd end, Rect& rect, UINT format,
              LineMemo* memo = nullptr);

}  // namespace platform::gdi
