#include "platform/gdi/gdi.h"

#include "platform/gdi/draw_text.h"
#include "platform/gdi/text_out.h"

namespace platform::gdi {

std::optional<Gdi::SelectedFont> Gdi::selected_font(const DeviceContext& dc) {
    const LogicalFont* font = m_objects.find_as<LogicalFont>(dc.font());
    if (!font) font = m_objects.find_as<LogicalFont>(m_stock[SYSTEM_FONT]);
    const LOGFONTW& logfont = font->logfont;
    fonts::Font* sized = m_fonts.font(logfont);
    if (m_fonts.generation() != m_lines_generation) {
        m_lines.forget_fonts();
        m_lines_generation = m_fonts.generation();
    }
    if (!sized) return std::nullopt;
    return SelectedFont{sized, {logfont.lfUnderline != 0, logfont.lfStrikeOut != 0}};
}

BOOL Gdi::ext_text_out(HDC hdc, int x, int y, UINT options, const std::optional<Rect>& rect,
                       std::u16string_view text, const int* dx) {
    DeviceContext* context = dc(hdc);
    if (!context) return FALSE;
    const std::optional<SelectedFont> font = text.empty() ? std::nullopt : selected_font(*context);
    return text_out(*context, font ? font->font : nullptr,
                    font ? font->decorations : TextDecorations{}, x, y, options, rect, text, dx,
                    &m_lines)
               ? TRUE
               : FALSE;
}

BOOL Gdi::get_text_extent_ex_point(HDC hdc, std::u16string_view text, int max_extent, int* fit,
                                   int* partial_extents, SIZE* size) {
    DeviceContext* context = dc(hdc);
    if (!context || !size) return FALSE;
    const std::optional<SelectedFont> font = selected_font(*context);
    if (!font) return FALSE;
    const TextExtent extent =
        text_extent(*font->font, text, fit ? max_extent : -1, partial_extents);
    size->cx = extent.size.cx;
    size->cy = extent.size.cy;
    if (fit) *fit = extent.fit;
    return TRUE;
}

int Gdi::draw_text(HDC hdc, std::u16string_view text, TextEnd end, Rect& rect, UINT format) {
    DeviceContext* context = dc(hdc);
    if (!context) return 0;
    const std::optional<SelectedFont> font = selected_font(*context);
    if (!font) return 0;
    return gdi::draw_text(*context, *font->font, font->decorations, text, end, rect, format,
                          &m_lines);
}

int Gdi::draw_text(HDC hdc, std::u16string_view text, Rect& rect, UINT format) {
    return draw_text(hdc, text, TextEnd::counted, rect, format);
}

int Gdi::draw_text(HDC hdc, const char16_t* string, int count, Rect& rect, UINT format) {
    if (count < 0)
        return draw_text(hdc, std::u16string_view(string), TextEnd::terminator, rect, format);
    const TextEnd end = count == 0 && string[0] != u'\0' ? TextEnd::cut_short : TextEnd::counted;
    return draw_text(hdc, std::u16string_view(string, static_cast<std::size_t>(count)), end, rect,
                     format);
}

}  // namespace platform::gdi
