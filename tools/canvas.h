#pragma once

#include "platform/gdi/gdi.h"
#include "platform/resources/image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tools {

using platform::gdi::Rect;
using platform::resources::Image;

// 0x00RRGGBB channel by channel from a (t = 0) to b (t = 1), rounded.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

// A logical font as the panel's programs ask for one; the face map picks the host face.
struct FontStyle {
    std::u16string_view face = u"Tahoma";
    int em = 12;  // character height in pixels
    int weight = FW_NORMAL;
};

// Where a text's ink goes when drawn at the origin of a scratch bitmap, and how much of each
// pixel it covers (0 to 255, in the blue channel of `coverage`).
struct TextInk {
    Image coverage;
    Rect bounds;  // the inked pixels, in `coverage`
};

enum class Align { left, centre, right };

// A bitmap of the drawing layer selected into a memory DC; both go with the canvas. Pixels are
// 0x00RRGGBB in and out, whatever the layer's screen format is.
class Canvas {
public:
    Canvas(platform::gdi::Gdi& gdi, int width, int height);
    Canvas(platform::gdi::Gdi& gdi, const Image& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    HDC dc() const { return m_dc; }
    Image image() const;

    void fill(const Rect& rect, std::uint32_t rgb);
    // One-pixel outline along the inside of the rectangle.
    void frame(const Rect& rect, std::uint32_t rgb);
    // Rows from `top` at rect.top to `bottom` at rect.bottom - 1.
    void vertical_gradient(const Rect& rect, std::uint32_t top, std::uint32_t bottom);
    // A rectangle with quarter-circle corners, each row in row_colour(y). Antialiased edges
    // blend with what lies below; without antialiasing a pixel is in when half of it is.
    void rounded_rect(const Rect& rect, int radius,
                      const std::function<std::uint32_t(int y)>& row_colour, bool antialias = true);
    void draw_image(const Image& image, int x, int y);

    // DrawText in the rectangle, background transparent.
    void text(const Rect& rect, std::u16string_view text, const FontStyle& font, std::uint32_t rgb,
              UINT format);
    // The text placed by its ink rather than its cell, so capitals sit in the optical middle:
    // centred vertically, aligned horizontally as asked. An optional shadow goes one pixel
    // down and right at half strength.
    void inked_text(const Rect& rect, std::u16string_view text, const FontStyle& font,
                    std::uint32_t rgb, Align align = Align::centre,
                    std::optional<std::uint32_t> shadow = std::nullopt);
    TextInk ink(std::u16string_view text, const FontStyle& font);
    // The largest em no larger than font.em whose ink fits the size.
    FontStyle fit(std::u16string_view text, FontStyle font, int max_width, int max_height);

private:
    platform::gdi::Surface& surface();
    const platform::gdi::Surface& surface() const;
    // Mixes rgb into the pixel by alpha (0 to 1).
    void blend(int x, int y, std::uint32_t rgb, double alpha);

    platform::gdi::Gdi& m_gdi;
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// How much of pixel (x, y) the rounded rectangle covers, 0 to 1, from 4 x 4 samples.
double rounded_rect_coverage(const Rect& rect, int radius, int x, int y);

}  // namespace tools
