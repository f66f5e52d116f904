#pragma once

#include "platform/fonts/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <windef.h>

#include <optional>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct TextDecorations {
    bool underline = false;
    bool strikeout = false;
};

// The advance of each UTF-16 unit's character; the second unit of a surrogate pair gets 0.
std::vector<int> unit_advances(fonts::Font& font, std::u16string_view text);
int text_width(fonts::Font& font, std::u16string_view text);

struct TextLine {
    std::u16string_view text;
    const int* dx = nullptr;  // the caller's advance for each unit, else the font's
    COLORREF color = 0;
    std::optional<COLORREF> background;  // fills the cells first (opaque background mode)
    TextDecorations decorations;
};

// Where the underline of the cells from left to right goes, for a cell whose top is at top.
Rect underline_rect(const fonts::FontMetrics& metrics, int top, int left, int right);

class LineMemo;

// Draws one line whose first cell's top-left corner is at `cell` (surface coordinates), only
// inside the clip region and the rows of the font's cell. Antialiased glyphs are blended with
// what lies below them. With a memo, a line drawn as before over the same pixels is copied.
void draw_text_line(Surface& surface, const Region& clip, Point cell, fonts::Font& font,
                    const TextLine& line, LineMemo* memo = nullptr);

}  // namespace platform::gdi
