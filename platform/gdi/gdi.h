#pragma once

#include "platform/fonts/font_cache.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/display_settings.h"
#include "platform/gdi/draw_text.h"
#include "platform/handle_table.h"
#include "platform/gdi/line_memo.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_line.h"
#include "platform/result.h"

#include <wingdi.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace platform::gdi {

// The panel's screen dots per inch, reported as LOGPIXELSX/LOGPIXELSY.
inline constexpr int screen_dpi = 96;
// Bitmaps larger than this are refused, as the panel's memory would.
inline constexpr std::size_t max_bitmap_bytes = 32u << 20;
// Regions hold 16-bit coordinates on the panel.
inline constexpr int region_min = -32768;
inline constexpr int region_max = 32767;

enum class BitmapError { none, unsupported_format, invalid_size, too_large };

// The drawing layer of one panel: the screen, the GDI objects, the device contexts and the
// fonts. Every call reports failure by its return value, as the panel's API does. gdi.cpp holds
// the hub of handles (DCs, stock and selected objects); the calls of each object kind live in a
// file of their own, named in its section below. A DC's attributes are its own (DeviceContext),
// reached through dc().
class Gdi {
public:
    explicit Gdi(const DisplaySettings& display);
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    // The framebuffer is allocated when something first needs its pixels (a window that draws,
    // a frame shown or a screenshot), so a run that draws nothing never clears one.
    Surface& screen();
    PixelFormat screen_format() const { return m_format; }
    Rect screen_bounds() const { return {0, 0, m_display.width, m_display.height}; }
    fonts::FontCache& fonts() { return m_fonts; }

    // Device contexts. A window's DC draws on the screen at the window's client origin inside
    // its visible part; the window manager creates it and releases it with delete_dc. A DC made
    // with create_dc must be deleted before its surface goes.
    HDC create_dc(Surface& target, Point origin, Region clip);
    HDC create_window_dc(Point origin, Region clip);
    // A memory DC holding the stock 1x1 bitmap until a bitmap is selected into it.
    HDC create_compatible_dc(HDC hdc);
    BOOL delete_dc(HDC hdc);
    DeviceContext* dc(HDC hdc);

    // Objects.
    HGDIOBJ get_stock_object(int index);
    // The previously selected object of the same kind; nullptr on failure (a bitmap into a
    // window DC, a bitmap already selected elsewhere, an unknown handle). A region is selected
    // as the clip region, and the result is its complexity as select_clip_rgn gives it.
    HGDIOBJ select_object(HDC hdc, HGDIOBJ object);
    // Stock objects are never deleted (TRUE all the same); a bitmap selected into a DC is not
    // deleted (FALSE).
    BOOL delete_object(HGDIOBJ object);
    // BITMAP for bitmaps, LOGFONTW for fonts; with a null buffer, the size it needs.
    int get_object(HGDIOBJ object, int size, void* buffer);
    DWORD get_object_type(HGDIOBJ object);
    HBRUSH create_solid_brush(COLORREF color);
    HPEN create_pen(int style, int width, COLORREF color);
    HFONT create_font_indirect(const LOGFONTW& logfont);
    // What the screen behind a DC is; 0 for an unknown DC or index.
    int get_device_caps(HDC hdc, int index);

    // Bitmaps (bitmap_calls.cpp) are device-dependent in the screen's format. A compatible bitmap
    // always has the screen's format, also for a memory DC that still holds its 1x1 default bitmap.
    // A zero width or height gives the stock 1x1 bitmap.
    HBITMAP create_compatible_bitmap(HDC hdc, int width, int height);
    // 1, 16, 24 or 32 bits a pixel in one plane; bits, when given, are rows padded to whole
    // 16-bit words. One bit a pixel makes a monochrome bitmap; 24 bits are kept as 32.
    Result<HBITMAP, BitmapError> create_bitmap(int width, int height, UINT planes,
                                               UINT bits_per_pixel, const void* bits);
    // Pixels 0x00RRGGBB, top row first, as the resource decoder gives them.
    HBITMAP create_bitmap_from_image(int width, int height, std::span<const std::uint32_t> pixels);
    Surface* bitmap_surface(HGDIOBJ bitmap);

    // Regions (region_calls.cpp). Coordinates are clamped to the 16-bit range; a rectangle with no
    // area gives an empty region. Calls that report a complexity give ERROR for a handle that is no
    // region.
    HRGN create_rect_rgn(int left, int top, int right, int bottom);
    // The destination must exist already; any of the three may be the same region.
    int combine_rgn(HRGN dest, HRGN src1, HRGN src2, int mode);
    int get_rgn_box(HRGN region, Rect& box);
    // ERROR, leaving the region as it was, when it would leave the 16-bit range.
    int offset_rgn(HRGN region, int dx, int dy);
    BOOL pt_in_region(HRGN region, int x, int y);
    BOOL rect_in_region(HRGN region, const Rect& rect);
    BOOL equal_rgn(HRGN a, HRGN b);
    // The region is in the DC's logical coordinates.
    BOOL fill_rgn(HDC hdc, HRGN region, HBRUSH brush);
    // A copy of the region, in the DC's coordinates, limits drawing within the visible part;
    // a null region removes it. The result is the complexity of where drawing may then go.
    int select_clip_rgn(HDC hdc, HRGN region);

    // Drawing (drawing_calls.cpp). Non-positive BitBlt/PatBlt sizes draw nothing.
    COLORREF get_pixel(HDC hdc, int x, int y);
    BOOL bit_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                 DWORD rop);
    BOOL stretch_blt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                     int src_width, int src_height, DWORD rop);
    BOOL pat_blt(HDC hdc, int x, int y, int width, int height, DWORD rop);
    int fill_rect(HDC hdc, const Rect& rect, HBRUSH brush);

    // Text in the DC's selected font (text_calls.cpp).
    BOOL ext_text_out(HDC hdc, int x, int y, UINT options, const std::optional<Rect>& rect,
                      std::u16string_view text, const int* dx);
    BOOL get_text_extent_ex_point(HDC hdc, std::u16string_view text, int max_extent, int* fit,
                                  int* partial_extents, SIZE* size);
    // DrawText of a text that the platform holds, as a count of characters.
    int draw_text(HDC hdc, std::u16string_view text, Rect& rect, UINT format);
    // DrawText as a program calls it: count characters of string, or all of it up to its
    // terminator when count is negative. string is not null.
    int draw_text(HDC hdc, const char16_t* string, int count, Rect& rect, UINT format);

private:
    int draw_text(HDC hdc, std::u16string_view text, TextEnd end, Rect& rect, UINT format);

    struct SelectedFont {
        fonts::Font* font;
        TextDecorations decorations;
    };
    std::optional<SelectedFont> selected_font(const DeviceContext& dc);
    std::optional<COLORREF> brush_color(const DeviceContext& dc);
    HBITMAP add_bitmap(Surface surface);
    bool fill_with_rop(DeviceContext& dc, const Rect& surface_rect, DWORD rop);
    HDC add_dc(DeviceContext dc);
    void add_stock(int index, GdiObject object);

    DisplaySettings m_display;
    PixelFormat m_format;
    std::optional<Surface> m_screen;
    ObjectTable m_objects;
    // By stock index; null where the index names no object.
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> m_stock{};
    HGDIOBJ m_default_bitmap = nullptr;
    // DC handles are 2 more than a multiple of 4, apart from the object handles.
    HandleTable<DeviceContext> m_dcs{0x1002, 4};
    fonts::FontCache m_fonts;
    // Lines of text drawn lately, known by their fonts of this generation of the cache.
    LineMemo m_lines;
    std::uint64_t m_lines_generation = 0;
};

}  // namespace platform::gdi
