#include "platform/gdi/gdi.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/text_out.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <variant>

namespace platform::gdi {

namespace {

LOGFONTW stock_font() {
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = DEFAULT_QUALITY;
    const std::u16string_view face = u"Tahoma";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

std::u16string face_name(const LOGFONTW& font) {
    const WCHAR* end = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    return std::u16string(font.lfFaceName, end);
}

int complexity(const Region& region) {
    if (region.empty()) return NULLREGION;
    return region.is_rectangle() ? SIMPLEREGION : COMPLEXREGION;
}

int clamp_to_region(int value) {
    return std::clamp(value, region_min, region_max);
}

std::optional<Surface> new_surface(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto bytes = static_cast<unsigned long long>(width) * static_cast<unsigned>(height) *
                       static_cast<unsigned>(bytes_per_pixel(format));
    if (bytes > max_bitmap_bytes) return std::nullopt;
    return Surface(width, height, format);
}

// Bits a caller gives in rows padded to a whole number of 16-bit words.
std::size_t word_aligned_row_bytes(int width, int bits_per_pixel) {
    return (static_cast<std::size_t>(width) * bits_per_pixel + 15) / 16 * 2;
}

// One row of CreateBitmap's bits: 16 and 32 bits a pixel are already the surface's format, a
// monochrome row has its leftmost pixel in the highest bit, 24 bits a pixel are blue, green, red.
void read_bitmap_row(Surface& surface, int y, const std::uint8_t* row, UINT bits_per_pixel) {
    if (bits_per_pixel == 16 || bits_per_pixel == 32) {
        std::memcpy(surface.row(y), row,
                    static_cast<std::size_t>(surface.width()) * bytes_per_pixel(surface.format()));
        return;
    }
    for (int x = 0; x < surface.width(); ++x) {
        if (bits_per_pixel == 1) {
            surface.set_pixel(x, y, (row[x / 8] >> (7 - x % 8)) & 1);
        } else {
            const std::uint8_t* p = row + 3 * x;
            surface.set_pixel(x, y, to_device(surface.format(), RGB(p[2], p[1], p[0])));
        }
    }
}

// Blits between monochrome and colour bitmaps convert through the DCs' colours: the
// destination's text and background colours for monochrome to colour, the source's background
// colour for colour to monochrome.
std::optional<Surface> converted_source(const DeviceContext& source, const DeviceContext& target) {
    const PixelFormat from = source.surface().format();
    const PixelFormat to = target.surface().format();
    if (from == to) return std::nullopt;
    if (from == PixelFormat::mono)
        return colorize(source.surface(), to, target.text_color(), target.bk_color());
    if (to == PixelFormat::mono) return to_monochrome(source.surface(), source.bk_color());
    return std::nullopt;
}

}  // namespace

Gdi::Gdi(const DisplaySettings& display)
    : m_display(display),
      m_format(display.bits_per_pixel == 32 ? PixelFormat::xrgb8888 : PixelFormat::rgb565) {
    add_stock(WHITE_BRUSH, Brush{RGB(255, 255, 255)});
    add_stock(LTGRAY_BRUSH, Brush{RGB(192, 192, 192)});
    add_stock(GRAY_BRUSH, Brush{RGB(128, 128, 128)});
    add_stock(DKGRAY_BRUSH, Brush{RGB(64, 64, 64)});
    add_stock(BLACK_BRUSH, Brush{RGB(0, 0, 0)});
    add_stock(NULL_BRUSH, Brush{std::nullopt});
    add_stock(WHITE_PEN, Pen{PS_SOLID, 1, RGB(255, 255, 255)});
    add_stock(BLACK_PEN, Pen{PS_SOLID, 1, RGB(0, 0, 0)});
    add_stock(NULL_PEN, Pen{PS_NULL, 1, 0});
    add_stock(SYSTEM_FONT, LogicalFont{stock_font()});
    add_stock(DEFAULT_GUI_FONT, LogicalFont{stock_font()});
    m_default_bitmap = m_objects.insert(Bitmap{Surface(1, 1, m_format)}, true);
}

Surface& Gdi::screen() {
    if (!m_screen) m_screen.emplace(m_display.width, m_display.height, m_format);
    return *m_screen;
}

void Gdi::add_stock(int index, GdiObject object) {
    m_stock[index] = m_objects.insert(std::move(object), true);
}

// Device contexts.

HDC Gdi::add_dc(DeviceContext dc) {
    dc.set_brush(m_stock[WHITE_BRUSH]);
    dc.set_pen(m_stock[BLACK_PEN]);
    dc.set_font(m_stock[SYSTEM_FONT]);
    const std::uintptr_t value = m_next_dc;
    m_next_dc += 4;
    m_dcs.emplace(value, std::move(dc));
    return reinterpret_cast<HDC>(value);
}

HDC Gdi::create_dc(Surface& target, Point origin, Region clip) {
    return add_dc(DeviceContext(target, origin, std::move(clip), false));
}

HDC Gdi::create_window_dc(Point origin, Region clip) {
    return create_dc(screen(), origin, std::move(clip));
}

HDC Gdi::create_compatible_dc(HDC hdc) {
    if (hdc && !dc(hdc)) return nullptr;
    Surface& bitmap = m_objects.find_as<Bitmap>(m_default_bitmap)->surface;
    DeviceContext memory(bitmap, {}, Region(bitmap.bounds()), true);
    memory.set_bitmap(m_default_bitmap);
    return add_dc(std::move(memory));
}

BOOL Gdi::delete_dc(HDC hdc) {
    const auto it = m_dcs.find(reinterpret_cast<std::uintptr_t>(hdc));
    if (it == m_dcs.end()) return FALSE;
    if (Bitmap* bitmap = m_objects.find_as<Bitmap>(it->second.bitmap());
        bitmap && bitmap->selected_into == hdc)
        bitmap->selected_into = nullptr;
    m_dcs.erase(it);
    return TRUE;
}

DeviceContext* Gdi::dc(HDC hdc) {
    const auto it = m_dcs.find(reinterpret_cast<std::uintptr_t>(hdc));
    return it == m_dcs.end() ? nullptr : &it->second;
}

// Objects.

HGDIOBJ Gdi::get_stock_object(int index) {
    const auto it = m_stock.find(index);
    return it == m_stock.end() ? nullptr : it->second;
}

HGDIOBJ Gdi::select_object(HDC hdc, HGDIOBJ object) {
    DeviceContext* context = dc(hdc);
    GdiObject* selected = m_objects.find(object);
    if (!context || !selected) return nullptr;
    if (auto* bitmap = std::get_if<Bitmap>(selected)) {
        if (!context->is_memory()) return nullptr;
        const HGDIOBJ previous = context->bitmap();
        if (previous == object) return previous;
        const bool stock = m_objects.is_stock(object);
        if (!stock && bitmap->selected_into) return nullptr;
        if (Bitmap* old = m_objects.find_as<Bitmap>(previous); old && old->selected_into == hdc)
            old->selected_into = nullptr;
        if (!stock) bitmap->selected_into = hdc;
        context->set_target(bitmap->surface, {}, Region(bitmap->surface.bounds()));
        return context->set_bitmap(object);
    }
    if (std::holds_alternative<Brush>(*selected)) return context->set_brush(object);
    if (std::holds_alternative<Pen>(*selected)) return context->set_pen(object);
    if (std::holds_alternative<LogicalFont>(*selected)) return context->set_font(object);
    return reinterpret_cast<HGDIOBJ>(
        static_cast<std::intptr_t>(select_clip_rgn(hdc, static_cast<HRGN>(object))));
}

BOOL Gdi::delete_object(HGDIOBJ object) {
    if (m_objects.is_stock(object)) return TRUE;
    if (const Bitmap* bitmap = m_objects.find_as<Bitmap>(object); bitmap && bitmap->selected_into)
        return FALSE;
    return m_objects.erase(object) ? TRUE : FALSE;
}

int Gdi::get_object(HGDIOBJ object, int size, void* buffer) {
    GdiObject* found = m_objects.find(object);
    if (!found) return 0;
    if (const auto* bitmap = std::get_if<Bitmap>(found)) {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        const Surface& surface = bitmap->surface;
        BITMAP record{};
        record.bmType = 0;
        record.bmWidth = surface.width();
        record.bmHeight = surface.height();
        record.bmPlanes = 1;
        record.bmBitsPixel = static_cast<WORD>(bits_per_pixel(surface.format()));
        record.bmWidthBytes =
            static_cast<LONG>(word_aligned_row_bytes(surface.width(), record.bmBitsPixel));
        record.bmBits = nullptr;  // a device-dependent bitmap's bits are not the caller's
        std::memcpy(buffer, &record, sizeof record);
        return sizeof(BITMAP);
    }
    if (const auto* font = std::get_if<LogicalFont>(found)) {
        if (!buffer) return sizeof(LOGFONTW);
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        std::memcpy(buffer, &font->logfont, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    return 0;
}

DWORD Gdi::get_object_type(HGDIOBJ object) {
    if (const DeviceContext* context = dc(static_cast<HDC>(object)))
        return context->is_memory() ? OBJ_MEMDC : OBJ_DC;
    const GdiObject* found = m_objects.find(object);
    if (!found) return 0;
    constexpr DWORD types[] = {OBJ_BITMAP, OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_REGION};
    static_assert(std::size(types) == std::variant_size_v<GdiObject>);
    return types[found->index()];
}

Surface* Gdi::bitmap_surface(HGDIOBJ bitmap) {
    Bitmap* found = m_objects.find_as<Bitmap>(bitmap);
    return found ? &found->surface : nullptr;
}

HBITMAP Gdi::add_bitmap(Surface surface) {
    return static_cast<HBITMAP>(m_objects.insert(Bitmap{std::move(surface)}));
}

HBITMAP Gdi::create_compatible_bitmap(HDC hdc, int width, int height) {
    if (!dc(hdc) || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return static_cast<HBITMAP>(m_default_bitmap);
    std::optional<Surface> surface = new_surface(width, height, m_format);
    return surface ? add_bitmap(std::move(*surface)) : nullptr;
}

Result<HBITMAP, BitmapError> Gdi::create_bitmap(int width, int height, UINT planes,
                                                UINT bits_per_pixel, const void* bits) {
    if (planes != 1) return BitmapError::unsupported_format;
    PixelFormat format;
    switch (bits_per_pixel) {
        case 1:
            format = PixelFormat::mono;
            break;
        case 16:
            format = PixelFormat::rgb565;
            break;
        case 24:
        case 32:
            format = PixelFormat::xrgb8888;
            break;
        default:
            return BitmapError::unsupported_format;
    }
    if (width < 0 || height < 0) return BitmapError::invalid_size;
    if (width == 0 || height == 0) return static_cast<HBITMAP>(m_default_bitmap);
    std::optional<Surface> surface = new_surface(width, height, format);
    if (!surface) return BitmapError::too_large;
    if (bits) {
        const std::size_t row_bytes =
            word_aligned_row_bytes(width, static_cast<int>(bits_per_pixel));
        for (int y = 0; y < height; ++y)
            read_bitmap_row(*surface, y, static_cast<const std::uint8_t*>(bits) + y * row_bytes,
                            bits_per_pixel);
    }
    return add_bitmap(std::move(*surface));
}

HBITMAP Gdi::create_bitmap_from_image(int width, int height,
                                      std::span<const std::uint32_t> pixels) {
    std::optional<Surface> surface = new_surface(width, height, m_format);
    if (!surface || pixels.size() != static_cast<std::size_t>(width) * height) return nullptr;
    const auto row_pixels = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y)
        surface->set_rgb_row(y,
                             pixels.subspan(static_cast<std::size_t>(y) * row_pixels, row_pixels));
    return add_bitmap(std::move(*surface));
}

HBRUSH Gdi::create_solid_brush(COLORREF color) {
    return static_cast<HBRUSH>(m_objects.insert(Brush{color & 0xFFFFFF}));
}

HPEN Gdi::create_pen(int style, int width, COLORREF color) {
    return static_cast<HPEN>(m_objects.insert(Pen{style, width, color & 0xFFFFFF}));
}

HFONT Gdi::create_font_indirect(const LOGFONTW& logfont) {
    LogicalFont font{logfont};
    font.logfont.lfFaceName[LF_FACESIZE - 1] = u'\0';
    return static_cast<HFONT>(m_objects.insert(font));
}

// Regions.

HRGN Gdi::create_rect_rgn(int left, int top, int right, int bottom) {
    const Rect rect{clamp_to_region(left), clamp_to_region(top), clamp_to_region(right),
                    clamp_to_region(bottom)};
    return static_cast<HRGN>(m_objects.insert(Region(rect)));
}

int Gdi::combine_rgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* target = m_objects.find_as<Region>(dest);
    const Region* first = m_objects.find_as<Region>(src1);
    const Region* second = mode == RGN_COPY ? first : m_objects.find_as<Region>(src2);
    if (!target || !first || !second) return ERROR;
    Region result = *first;
    switch (mode) {
        case RGN_AND:
            result.intersect(*second);
            break;
        case RGN_OR:
            result.unite(*second);
            break;
        case RGN_XOR:
            result.symmetric_difference(*second);
            break;
        case RGN_DIFF:
            result.subtract(*second);
            break;
        case RGN_COPY:
            break;
        default:
            return ERROR;
    }
    *target = std::move(result);
    return complexity(*target);
}

int Gdi::get_rgn_box(HRGN region, Rect& box) {
    const Region* found = m_objects.find_as<Region>(region);
    if (!found) return ERROR;
    box = found->bounds();
    return complexity(*found);
}

int Gdi::offset_rgn(HRGN region, int dx, int dy) {
    Region* found = m_objects.find_as<Region>(region);
    if (!found) return ERROR;
    if (!found->empty()) {
        const Rect box = found->bounds();
        const auto inside = [](long long low, long long high) {
            return low >= region_min && high <= region_max;
        };
        if (!inside(1LL * box.left + dx, 1LL * box.right + dx) ||
            !inside(1LL * box.top + dy, 1LL * box.bottom + dy))
            return ERROR;
        found->offset(dx, dy);
    }
    return complexity(*found);
}

BOOL Gdi::pt_in_region(HRGN region, int x, int y) {
    const Region* found = m_objects.find_as<Region>(region);
    return found && found->contains({x, y}) ? TRUE : FALSE;
}

BOOL Gdi::rect_in_region(HRGN region, const Rect& rect) {
    const Region* found = m_objects.find_as<Region>(region);
    return found && found->overlaps(rect) ? TRUE : FALSE;
}

BOOL Gdi::equal_rgn(HRGN a, HRGN b) {
    const Region* first = m_objects.find_as<Region>(a);
    const Region* second = m_objects.find_as<Region>(b);
    if (!first || !second) return ERROR;
    return first->same_shape(*second) ? TRUE : FALSE;
}

BOOL Gdi::fill_rgn(HDC hdc, HRGN region, HBRUSH brush) {
    DeviceContext* context = dc(hdc);
    const Region* found = m_objects.find_as<Region>(region);
    const Brush* fill_brush = m_objects.find_as<Brush>(brush);
    if (!context || !found || !fill_brush) return FALSE;
    if (!fill_brush->color) return TRUE;
    const std::uint32_t device = to_device(context->surface().format(), *fill_brush->color);
    for (const Rect& rect : found->rects())
        fill(context->surface(), context->clip(), context->to_surface(rect), device);
    return TRUE;
}

int Gdi::select_clip_rgn(HDC hdc, HRGN region) {
    DeviceContext* context = dc(hdc);
    if (!context) return ERROR;
    if (!region) {
        context->set_app_clip(std::nullopt);
    } else {
        const Region* found = m_objects.find_as<Region>(region);
        if (!found) return ERROR;
        context->set_app_clip(*found);
    }
    return complexity(context->clip());
}

// Attributes.

int Gdi::set_bk_mode(HDC hdc, int mode) {
    DeviceContext* context = dc(hdc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return context->set_bk_mode(mode);
}

int Gdi::get_bk_mode(HDC hdc) {
    const DeviceContext* context = dc(hdc);
    return context ? context->bk_mode() : 0;
}

COLORREF Gdi::set_bk_color(HDC hdc, COLORREF color) {
    DeviceContext* context = dc(hdc);
    return context ? context->set_bk_color(color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF Gdi::get_bk_color(HDC hdc) {
    const DeviceContext* context = dc(hdc);
    return context ? context->bk_color() : CLR_INVALID;
}

COLORREF Gdi::set_text_color(HDC hdc, COLORREF color) {
    DeviceContext* context = dc(hdc);
    return context ? context->set_text_color(color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF Gdi::get_text_color(HDC hdc) {
    const DeviceContext* context = dc(hdc);
    return context ? context->text_color() : CLR_INVALID;
}

UINT Gdi::set_text_align(HDC hdc, UINT align) {
    DeviceContext* context = dc(hdc);
    return context ? context->set_text_align(align) : GDI_ERROR;
}

UINT Gdi::get_text_align(HDC hdc) {
    const DeviceContext* context = dc(hdc);
    return context ? context->text_align() : GDI_ERROR;
}

int Gdi::set_stretch_blt_mode(HDC hdc, int mode) {
    DeviceContext* context = dc(hdc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return context->set_stretch_mode(mode);
}

int Gdi::get_device_caps(HDC hdc, int index) {
    if (!dc(hdc)) return 0;
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZRES:
            return m_display.width;
        case VERTRES:
            return m_display.height;
        case HORZSIZE:
            return m_display.width * 254 / (screen_dpi * 10);
        case VERTSIZE:
            return m_display.height * 254 / (screen_dpi * 10);
        case BITSPIXEL:
            return bits_per_pixel(m_format);
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_STRETCHBLT;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return screen_dpi;
        default:
            return 0;
    }
}

COLORREF Gdi::get_pixel(HDC hdc, int x, int y) {
    const DeviceContext* context = dc(hdc);
    if (!context) return CLR_INVALID;
    const Point at = context->to_surface(x, y);
    if (!context->clip().contains(at)) return CLR_INVALID;
    const Surface& surface = context->surface();
    return device_to_colorref(surface.format(), surface.pixel(at.x, at.y));
}

// Drawing.

std::optional<COLORREF> Gdi::brush_color(const DeviceContext& dc) {
    const Brush* brush = m_objects.find_as<Brush>(dc.brush());
    return brush ? brush->color : m_objects.find_as<Brush>(m_stock[WHITE_BRUSH])->color;
}

bool Gdi::fill_with_rop(DeviceContext& dc, const Rect& surface_rect, DWORD rop) {
    std::optional<COLORREF> color;
    if (rop == BLACKNESS)
        color = RGB(0, 0, 0);
    else if (rop == WHITENESS)
        color = RGB(255, 255, 255);
    else if (rop == PATCOPY)
        color = brush_color(dc);
    else
        return false;
    if (color)
        fill(dc.surface(), dc.clip(), surface_rect, to_device(dc.surface().format(), *color));
    return true;
}

BOOL Gdi::bit_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                  DWORD rop) {
    DeviceContext* target = dc(dest);
    if (!target) return FALSE;
    if (rop != SRCCOPY) {
        if (width <= 0 || height <= 0)
            return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY;
        const Rect rect = target->to_surface(x, y, 1LL * x + width, 1LL * y + height);
        return fill_with_rop(*target, rect, rop) ? TRUE : FALSE;
    }
    const DeviceContext* source = dc(src);
    if (!source) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    const Rect rect = target->to_surface(x, y, 1LL * x + width, 1LL * y + height);
    const std::optional<Surface> converted = converted_source(*source, *target);
    copy(target->surface(), target->clip(), rect, converted ? *converted : source->surface(),
         1LL * src_x + source->origin().x, 1LL * src_y + source->origin().y);
    return TRUE;
}

BOOL Gdi::stretch_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                      int src_width, int src_height, DWORD rop) {
    DeviceContext* target = dc(dest);
    if (!target) return FALSE;
    const Point origin = target->origin();
    const Span dest_x{1LL * x + origin.x, width};
    const Span dest_y{1LL * y + origin.y, height};
    if (rop != SRCCOPY)
        return fill_with_rop(*target, span_rect(dest_x, dest_y), rop) ? TRUE : FALSE;
    const DeviceContext* source = dc(src);
    if (!source) return FALSE;
    if (width == src_width && height == src_height && width > 0 && height > 0)
        return bit_blt(dest, x, y, width, height, src, src_x, src_y, rop);
    const Point from = source->origin();
    const std::optional<Surface> converted = converted_source(*source, *target);
    return stretch(target->surface(), target->clip(), dest_x, dest_y,
                   converted ? *converted : source->surface(), {1LL * src_x + from.x, src_width},
                   {1LL * src_y + from.y, src_height})
               ? TRUE
               : FALSE;
}

BOOL Gdi::pat_blt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (rop == SRCCOPY) return FALSE;
    return bit_blt(hdc, x, y, width, height, nullptr, 0, 0, rop);
}

int Gdi::fill_rect(HDC hdc, const Rect& rect, HBRUSH brush) {
    DeviceContext* context = dc(hdc);
    const Brush* found = m_objects.find_as<Brush>(brush);
    if (!context || !found) return 0;
    if (found->color)
        fill(context->surface(), context->clip(), context->to_surface(rect),
             to_device(context->surface().format(), *found->color));
    return 1;
}

std::optional<Gdi::SelectedFont> Gdi::selected_font(const DeviceContext& dc) {
    const LogicalFont* font = m_objects.find_as<LogicalFont>(dc.font());
    if (!font) font = m_objects.find_as<LogicalFont>(m_stock[SYSTEM_FONT]);
    const LOGFONTW& logfont = font->logfont;
    fonts::FontRequest request;
    request.face_name = face_name(logfont);
    request.height = logfont.lfHeight;
    request.weight = logfont.lfWeight;
    request.italic = logfont.lfItalic != 0;
    request.antialiased = logfont.lfQuality != NONANTIALIASED_QUALITY;
    fonts::Font* sized = m_fonts.font(request);
    if (!sized) return std::nullopt;
    return SelectedFont{sized, {logfont.lfUnderline != 0, logfont.lfStrikeOut != 0}};
}

BOOL Gdi::ext_text_out(HDC hdc, int x, int y, UINT options, const std::optional<Rect>& rect,
                       std::u16string_view text, const int* dx) {
    DeviceContext* context = dc(hdc);
    if (!context) return FALSE;
    const std::optional<SelectedFont> font = text.empty() ? std::nullopt : selected_font(*context);
    return text_out(*context, font ? font->font : nullptr,
                    font ? font->decorations : TextDecorations{}, x, y, options, rect, text, dx)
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

int Gdi::draw_text(HDC hdc, std::u16string_view text, Rect& rect, UINT format) {
    DeviceContext* context = dc(hdc);
    if (!context) return 0;
    const std::optional<SelectedFont> font = selected_font(*context);
    if (!font) return 0;
    return gdi::draw_text(*context, *font->font, font->decorations, text, rect, format);
}

}  // namespace platform::gdi
