#pragma once

#include "platform/gdi/geometry.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The desktop's grid: cells of one size in columns from the top left, each holding an icon's
// picture and, below it, its name in at most two lines.
inline constexpr int grid_margin = 4;
inline constexpr int cell_width = 76;
inline constexpr int min_cell_height = 72;
inline constexpr int image_size = 32;
inline constexpr int image_top = 4;
inline constexpr int label_gap = 4;
inline constexpr int label_padding = 2;  // kept free on each side of the label
inline constexpr int label_lines = 2;

// The width of a text in the label font, in pixels.
using MeasureText = std::function<int(std::u16string_view)>;

// Where one icon goes, in the coordinates of the area laid out.
struct IconPlace {
    gdi::Rect cell;   // what a tap on the icon hits
    gdi::Rect image;  // the picture
    gdi::Rect label;  // the lines of the name, as wide as the widest
    std::vector<std::u16string> lines;
};

// The name broken into at most max_lines lines no wider than max_width: between words where it
// can, else between characters; a name that does not fit ends its last line with "...".
std::vector<std::u16string> fit_label(std::u16string_view name, int max_width, int max_lines,
                                      const MeasureText& measure);

// The cell height for labels of that line height.
int cell_height(int line_height);

// The icons of the names in order, down each column and then across. Only as many as the area
// holds are placed: the panel's desktop does not scroll.
std::vector<IconPlace> lay_out_icons(std::span<const std::u16string> names, const gdi::Rect& area,
                                     int line_height, const MeasureText& measure);

}  // namespace platform::desktop
