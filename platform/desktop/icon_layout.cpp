#include "platform/desktop/icon_layout.h"

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr std::u16string_view ellipsis = u"...";

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The most leading units of the text whose width, with the suffix, stays within max_width; a
// surrogate pair is never split.
std::size_t fitting_length(std::u16string_view text, std::u16string_view suffix, int max_width,
                           const MeasureText& measure) {
    std::size_t length = text.size();
    while (length > 0) {
        const bool splits_pair = length < text.size() && is_low_surrogate(text[length]);
        if (!splits_pair &&
            measure(std::u16string(text.substr(0, length)) + std::u16string(suffix)) <= max_width)
            return length;
        --length;
    }
    return 0;
}

std::u16string_view trim_spaces(std::u16string_view text) {
    const std::size_t start = text.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(u' ') + 1 - start);
}

}  // namespace

std::vector<std::u16string> fit_label(std::u16string_view name, int max_width, int max_lines,
                                      const MeasureText& measure) {
    std::vector<std::u16string> lines;
    std::u16string_view rest = trim_spaces(name);
    while (!rest.empty() && static_cast<int>(lines.size()) < max_lines) {
        if (measure(rest) <= max_width) {
            lines.emplace_back(rest);
            break;
        }
        if (static_cast<int>(lines.size()) == max_lines - 1) {
            const std::size_t length = fitting_length(rest, ellipsis, max_width, measure);
            lines.push_back(std::u16string(trim_spaces(rest.substr(0, length))) +
                            std::u16string(ellipsis));
            break;
        }
        // At least one character a line, however narrow the cell.
        const std::size_t fits =
            std::max<std::size_t>(fitting_length(rest, {}, max_width, measure),
                                  rest.size() > 1 && is_low_surrogate(rest[1]) ? 2 : 1);
        const std::size_t space = rest.substr(0, fits + 1).find_last_of(u' ');
        const std::size_t end = space != std::u16string_view::npos && space > 0 ? space : fits;
        lines.emplace_back(trim_spaces(rest.substr(0, end)));
        rest = trim_spaces(rest.substr(end));
    }
    return lines;
}

int cell_height(int line_height) {
    return std::max(min_cell_height,
                    image_top + image_size + label_gap + label_lines * line_height + label_gap);
}

std::vector<IconPlace> lay_out_icons(std::span<const std::u16string> names, const gdi::Rect& area,
                                     int line_height, const MeasureText& measure) {
    const int height = cell_height(line_height);
    const int rows = std::max(0, (area.height() - grid_margin) / height);
    const int columns = std::max(0, (area.width() - grid_margin) / cell_width);
    const std::size_t capacity = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const int label_width = cell_width - 2 * label_padding;

    std::vector<IconPlace> places;
    for (std::size_t index = 0; index < names.size() && index < capacity; ++index) {
        const int column = static_cast<int>(index) / rows;
        const int row = static_cast<int>(index) % rows;
        IconPlace place;
        place.cell =
            gdi::Rect::from_size(area.left + grid_margin + column * cell_width,
                                 area.top + grid_margin + row * height, cell_width, height);
        const int middle = place.cell.left + cell_width / 2;
        place.image = gdi::Rect::from_size(middle - image_size / 2, place.cell.top + image_top,
                                           image_size, image_size);
        place.lines = fit_label(names[index], label_width, label_lines, measure);
        int widest = 0;
        for (const std::u16string& line : place.lines) widest = std::max(widest, measure(line));
        // One pixel of room either side, where the selection shows.
        const int width = std::min(widest + 2, label_width);
        const int top = place.image.bottom + label_gap;
        place.label = gdi::Rect::from_size(middle - width / 2, top, width,
                                           static_cast<int>(place.lines.size()) * line_height);
        places.push_back(std::move(place));
    }
    return places;
}

}  // namespace platform::desktop
