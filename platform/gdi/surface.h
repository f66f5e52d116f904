#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/zeroed_allocator.h"

#include <windef.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdi {

// A monochrome bitmap keeps each pixel in a byte of its own: 0 black, 1 white.
enum class PixelFormat { rgb565, xrgb8888, mono };

int bits_per_pixel(PixelFormat format);
// Inline: row and pixel addressing asks for it on every row copied.
inline int bytes_per_pixel(PixelFormat format) {
    return format == PixelFormat::mono ? 1 : format == PixelFormat::rgb565 ? 2 : 4;
}

// Device pixel values: 565 keeps the high bits of each channel; reading back expands the 5 and
// 6 bit channels by repeating their high bits, so white stays 0xFFFFFF and black 0. A colour
// drawn on a monochrome bitmap becomes whichever of black and white is nearer.
// Inline, so that a loop over pixels of a format known where it is written converts without a
// call.
inline std::uint32_t rgb_to_device(PixelFormat format, std::uint32_t rgb) {
    if (format == PixelFormat::xrgb8888) return rgb;
    if (format == PixelFormat::mono)
        return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) >= 3 * 128 ? 1 : 0;
    return (rgb >> 8 & 0xF800) | (rgb >> 5 & 0x07E0) | (rgb >> 3 & 0x001F);
}
inline std::uint32_t device_to_rgb(PixelFormat format, std::uint32_t pixel) {  // 0x00RRGGBB
    if (format == PixelFormat::xrgb8888) return pixel & 0xFFFFFF;
    if (format == PixelFormat::mono) return pixel ? 0xFFFFFF : 0;
    const std::uint32_t r5 = (pixel >> 11) & 0x1F;
    const std::uint32_t g6 = (pixel >> 5) & 0x3F;
    const std::uint32_t b5 = pixel & 0x1F;
    const std::uint32_t r = (r5 << 3) | (r5 >> 2);
    const std::uint32_t g = (g6 << 2) | (g6 >> 4);
    const std::uint32_t b = (b5 << 3) | (b5 >> 2);
    return (r << 16) | (g << 8) | b;
}
std::uint32_t to_device(PixelFormat format, COLORREF color);
COLORREF device_to_colorref(PixelFormat format, std::uint32_t pixel);
std::uint32_t rgb_to_colorref(std::uint32_t rgb);
std::uint32_t colorref_to_rgb(COLORREF color);

// Pixels in the screen's format, rows top first. A new surface is black.
class Surface {
public:
    // stride 0 packs the rows; a larger stride leaves padding bytes after each row that no
    // drawing touches (the fuzzer fills them with guard bytes).
    Surface(int width, int height, PixelFormat format, int stride = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    PixelFormat format() const { return m_format; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    // Whatever asks for pixels it may write may change them, so the surface no longer knows
    // itself black.
    std::uint8_t* row(int y) {
        m_known_black = false;
        return m_bits.data() + static_cast<std::size_t>(y) * m_stride;
    }
    const std::uint8_t* row(int y) const {
        return m_bits.data() + static_cast<std::size_t>(y) * m_stride;
    }
    std::uint8_t* bytes() {
        m_known_black = false;
        return m_bits.data();
    }
    const std::uint8_t* bytes() const { return m_bits.data(); }
    std::size_t size_bytes() const { return m_bits.size(); }

    std::uint32_t pixel(int x, int y) const;  // device value
    void set_pixel(int x, int y, std::uint32_t device);
    std::uint32_t rgb(int x, int y) const { return device_to_rgb(m_format, pixel(x, y)); }
    // Row y from its first column, one 0x00RRGGBB pixel for each of rgb's values, as
    // to_device turns them into the surface's format.
    void set_rgb_row(int y, std::span<const std::uint32_t> rgb);

    // Fills the part of the rectangle that lies on the surface. Black on a surface that nothing
    // has written to since it was made is already there: a program that clears a new canvas
    // before drawing on it pays nothing for that.
    void fill(const Rect& rect, std::uint32_t device);

private:
    int m_width;
    int m_height;
    PixelFormat m_format;
    int m_stride;
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> m_bits;
    // Every pixel is still the zero it was made with (black in every format).
    bool m_known_black = true;
};

}  // namespace platform::gdi
