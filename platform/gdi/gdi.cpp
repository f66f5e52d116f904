#include "platform/gdi/gdi.h"

#include <algorithm>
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
    return reinterpret_cast<HDC>(m_dcs.insert(std::move(dc)));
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
    const DeviceContext* context = dc(hdc);
    if (!context) return FALSE;
    if (Bitmap* bitmap = m_objects.find_as<Bitmap>(context->bitmap());
        bitmap && bitmap->selected_into == hdc)
        bitmap->selected_into = nullptr;
    m_dcs.erase(reinterpret_cast<std::uintptr_t>(hdc));
    return TRUE;
}

DeviceContext* Gdi::dc(HDC hdc) {
    return m_dcs.find(reinterpret_cast<std::uintptr_t>(hdc));
}

// Objects.

HGDIOBJ Gdi::get_stock_object(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < m_stock.size() ? m_stock[index]
                                                                          : nullptr;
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
        const BITMAP record = bitmap_record(bitmap->surface);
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

// The screen.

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

}  // namespace platform::gdi
