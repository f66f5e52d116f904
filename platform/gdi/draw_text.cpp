#include "platform/gdi/draw_text.h"

#include "platform/gdi/blit.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace platform::gdi {

namespace {

// The text as shown, with the position of the character a prefix underlines.
struct DisplayText {
    std::u16string text;
    std::optional<std::size_t> mnemonic;
};

DisplayText strip_prefixes(std::u16string_view text, bool prefixes) {
    if (!prefixes) return {std::u16string(text), std::nullopt};
    DisplayText shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&') shown.mnemonic = shown.text.size();
        } else if (text[i] == u'&') {
            continue;
        }
        shown.text.push_back(text[i]);
    }
    return shown;
}

struct Line {
    std::size_t start;
    std::size_t length;
};

std::vector<int> advances_of(fonts::Font& font, std::u16string_view text, bool expand_tabs) {
    std::vector<int> advances = unit_advances(font, text);
    if (!expand_tabs) return advances;
    const int stop = std::max(1, 8 * font.advance(U'x'));
    int pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t') advances[i] = stop - pen % stop;
        pen += advances[i];
    }
    return advances;
}

int width_of(const std::vector<int>& advances, Line line) {
    return std::accumulate(advances.begin() + line.start,
                           advances.begin() + line.start + line.length, 0);
}

bool is_break(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// Splits a paragraph into lines no wider than max_width where spaces allow; a word wider than
// the line stands alone and is cut by the clip.
void wrap(const std::u16string& text, const std::vector<int>& advances, Line paragraph,
          int max_width, std::vector<Line>& lines) {
    const std::size_t end = paragraph.start + paragraph.length;
    std::size_t start = paragraph.start;
    while (true) {
        std::size_t last_fit = start;  // end of the last word that fits
        std::size_t i = start;
        int width = 0;
        while (i < end) {
            std::size_t word_end = i;
            while (word_end < end && text[word_end] == u' ') ++word_end;
            while (word_end < end && text[word_end] != u' ') ++word_end;
            const int word_width = width_of(advances, {i, word_end - i});
            if (last_fit != start && width + word_width > max_width) break;
            width += word_width;
            last_fit = word_end;
            i = word_end;
        }
        lines.push_back({start, last_fit - start});
        start = last_fit;
        while (start < end && text[start] == u' ') ++start;
        if (start >= end) return;
    }
}

std::vector<Line> split_lines(const std::u16string& text, const std::vector<int>& advances,
                              UINT format, int max_width) {
    if (format & DT_SINGLELINE) return {{0, text.size()}};
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && !is_break(text[end])) ++end;
        const Line paragraph{start, end - start};
        if (format & DT_WORDBREAK)
            wrap(text, advances, paragraph, max_width, lines);
        else
            lines.push_back(paragraph);
        if (end >= text.size()) return lines;
        start =
            end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
}

}  // namespace

int draw_text(DeviceContext& dc, fonts::Font& font, TextDecorations decorations,
              std::u16string_view text, TextEnd end, Rect& rect, UINT format, LineMemo* memo) {
    const int cell = font.metrics().height;
    if (text.empty() && end == TextEnd::cut_short) return cell;
    if (text.empty() && end == TextEnd::terminator) {
        if (format & DT_CALCRECT) {
            rect.right = rect.left;
            rect.bottom = (format & DT_SINGLELINE) ? rect.top + cell : rect.top;
        }
        return cell;
    }

    const DisplayText shown = strip_prefixes(text, !(format & DT_NOPREFIX));
    const std::vector<int> advances = advances_of(font, shown.text, (format & DT_EXPANDTABS) != 0);
    const std::vector<Line> lines = split_lines(shown.text, advances, format, rect.width());
    const int height = static_cast<int>(std::min<std::size_t>(lines.size(), 1 << 16)) * cell;

    // Centring halves the rectangle and the line apart, each dropping its half pixel, as the
    // system does: an odd line in an even rectangle sits a pixel below the exact middle.
    long long top = rect.top;
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = static_cast<long long>(rect.bottom) - cell;
    else if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect.top + static_cast<long long>(rect.height()) / 2 - cell / 2;
    const int text_bottom =
        static_cast<int>(std::clamp(top - rect.top + height, -coordinate_limit, coordinate_limit));
    // A line that ends at the rectangle's top still answers: 0 is the answer of a failure.
    const int answer = text_bottom == 0 ? 1 : text_bottom;

    // Measuring places the text as drawing would: the bottom is the text's bottom.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line line : lines) widest = std::max(widest, width_of(advances, line));
        rect.right = rect.left + widest;
        rect.bottom = static_cast<int>(std::clamp(rect.top + static_cast<long long>(text_bottom),
                                                  -coordinate_limit, coordinate_limit));
        return answer;
    }

    Region clip = dc.clip();
    if (!(format & DT_NOCLIP)) clip.intersect(dc.to_surface(rect));
    TextLine style{{}, nullptr, dc.text_color(), std::nullopt, decorations};
    if (dc.bk_mode() == OPAQUE) style.background = dc.bk_color();

    long long y = top;
    for (const Line line : lines) {
        const int width = width_of(advances, line);
        long long x = rect.left;
        if (format & DT_CENTER)
            x += (static_cast<long long>(rect.width()) - width) / 2;
        else if (format & DT_RIGHT)
            x = static_cast<long long>(rect.right) - width;
        TextLine drawn = style;
        drawn.text = std::u16string_view(shown.text).substr(line.start, line.length);
        drawn.dx = advances.data() + line.start;
        const Point at = dc.to_surface(x, y);
        draw_text_line(dc.surface(), clip, at, font, drawn, memo);
        if (shown.mnemonic && *shown.mnemonic >= line.start &&
            *shown.mnemonic < line.start + line.length) {
            const int left = at.x + width_of(advances, {line.start, *shown.mnemonic - line.start});
            fill(dc.surface(), clip,
                 underline_rect(font.metrics(), at.y, left, left + advances[*shown.mnemonic]),
                 to_device(dc.surface().format(), dc.text_color()));
        }
        y += cell;
    }
    return answer;
}

}  // namespace platform::gdi
