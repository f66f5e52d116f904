/*
 * Creates bitmaps and turns their handles back into pixels. A creation call checks the size,
 * builds a Surface within the byte limit through new_surface, fills it if there are pixels to
 * copy, and hands it to add_bitmap, which moves it into the object table and returns the handle.
 * An empty size given to create_compatible_bitmap or create_bitmap yields the shared default
 * bitmap instead.
 */
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <cstring>

namespace platform::gdi {
namespace {

std::optional<Surface> new_surface(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Widening the first factor makes the whole product 64 bits wide: 50000 by 50000 at 4 bytes is
    // 10,000,000,000, too much for 32 bits. The limit is tested before the surface is built.
    const auto bytes = static_cast<unsigned long long>(width) * static_cast<unsigned>(height) *
                       static_cast<unsigned>(bytes_per_pixel(format));
    if (bytes > max_bitmap_bytes) return std::nullopt;
    return Surface(width, height, format);
}

// Bits a caller gives in rows padded to a whole number of 16-bit words.
std::size_t word_aligned_row_bytes(int width, int bits_per_pixel) {
    // Adding 15 rounds up to a whole word: 17 pixels of 1 bit make 32 / 16 = 2 words, or 4 bytes.
    return (static_cast<std::size_t>(width) * bits_per_pixel + 15) / 16 * 2;
}

// One row of CreateBitmap's bits: 16 and 32 bits a pixel are already the surface's format, a
// monochrome row has its leftmost pixel in the highest bit, 24 bits a pixel are blue, green, red.
void read_bitmap_row(Surface& surface, int y, const std::uint8_t* row, UINT bits_per_pixel) {
    if (bits_per_pixel == 16 || bits_per_pixel == 32) {
        // The byte counts agree because create_bitmap pairs 16 bits with rgb565 and 32 with
        // xrgb8888.
        std::memcpy(surface.row(y), row,
                    static_cast<std::size_t>(surface.width()) * bytes_per_pixel(surface.format()));
        return;
    }
    for (int x = 0; x < surface.width(); ++x) {
        if (bits_per_pixel == 1) {
            // Pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
            surface.set_pixel(x, y, (row[x / 8] >> (7 - x % 8)) & 1);
        } else {
            const std::uint8_t* p = row + 3 * x;
            surface.set_pixel(x, y, to_device(surface.format(), RGB(p[2], p[1], p[0])));
        }
    }
}

}  // namespace

BITMAP bitmap_record(const Surface& surface) {
    BITMAP record{};
    record.bmType = 0;
    record.bmWidth = surface.width();
    record.bmHeight = surface.height();
    record.bmPlanes = 1;
    // The depth is the surface's, so a bitmap created from 24-bit data does not report 24.
    record.bmBitsPixel = static_cast<WORD>(bits_per_pixel(surface.format()));
    record.bmWidthBytes =
        static_cast<LONG>(word_aligned_row_bytes(surface.width(), record.bmBitsPixel));
    record.bmBits = nullptr;  // a device-dependent bitmap's bits are not the caller's
    return record;
}

HBITMAP Gdi::add_bitmap(Surface surface) {
    return static_cast<HBITMAP>(m_objects.insert(Bitmap{std::move(surface)}));
}

HBITMAP Gdi::create_compatible_bitmap(HDC hdc, int width, int height) {
    if (!dc(hdc) || width < 0 || height < 0) return nullptr;
    // Handled before new_surface, which refuses a zero size.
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
        // 24-bit pixels are widened to the 32-bit format, so both depths share one kind of
        // surface.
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
        // The step between rows follows the caller's depth, not the surface's: 5 pixels of 24 bits
        // take 135 / 16 = 8 words, or 16 bytes.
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
    // The surface is tested first, so width and height are known to be positive when the product
    // is formed. The span must hold exactly that many pixels.
    if (!surface || pixels.size() != static_cast<std::size_t>(width) * height) return nullptr;
    const auto row_pixels = static_cast<std::size_t>(width);
    // Rows follow each other without padding: in an image 4 wide, row 2 starts at pixel 8.
    for (int y = 0; y < height; ++y)
        surface->set_rgb_row(y,
                             pixels.subspan(static_cast<std::size_t>(y) * row_pixels, row_pixels));
    return add_bitmap(std::move(*surface));
}

Surface* Gdi::bitmap_surface(HGDIOBJ bitmap) {
    // The pointer leads to the surface inside the table's own object, so the caller does not own
    // it. It is null when no bitmap is found for the handle.
    Bitmap* found = m_objects.find_as<Bitmap>(bitmap);
    return found ? &found->surface : nullptr;
}

}  // namespace platform::gdi
