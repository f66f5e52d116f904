#include "platform/wine/x_image.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace platform::wine {
namespace {

std::uint32_t load(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t byte = big_endian ? i : size - 1 - i;
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + byte]);
    }
    return value;
}

// A channel of the pixel by its mask, widened to 8 bits by repeating its high bits.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    std::uint32_t value = (pixel & mask) >> shift;
    if (width >= 8) return value >> (width - 8);
    std::uint32_t widened = 0;
    for (int filled = 0; filled < 8; filled += width) widened = (widened << width) | value;
    return widened >> ((8 + width - 1) / width * width - 8);
}

}  // namespace

Result<gdi::Surface> read_xwd(std::string_view dump, gdi::PixelFormat format) {
    // The header is 25 big-endian 32-bit fields, then the window's name, then the colour map.
    constexpr std::size_t fields = 25;
    if (dump.size() < fields * 4) return std::string("the X server's dump ends in its header");
    const auto field = [dump](std::size_t index) { return load(dump, index * 4, 4, true); };
    const std::uint32_t header_size = field(0);
    const std::uint32_t pixmap_format = field(2);
    const std::uint32_t width = field(4);
    const std::uint32_t height = field(5);
    const bool big_endian = field(7) == 1;
    const std::uint32_t bits_per_pixel = field(11);
    const std::uint32_t bytes_per_line = field(12);
    const std::uint32_t red = field(14), green = field(15), blue = field(16);
    const std::uint32_t visual_class = field(13);
    const std::uint32_t colours = field(19);
    constexpr int zpixmap = 2;
    if (pixmap_format != zpixmap ||
        (bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32))
        return "the X server's dump is no image of 16, 24 or 32 bits a pixel (format " +
               std::to_string(pixmap_format) + ", " + std::to_string(bits_per_pixel) + " bits)";
    constexpr int true_color = 4;
    constexpr int direct_color = 5;
    if (visual_class != true_color && visual_class != direct_color)
        return std::string("the X server's dump is of neither a true nor a direct colour screen");
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        bytes_per_line < width * (bits_per_pixel / 8))
        return std::string("the X server's dump has an impossible size");
    const std::uint64_t start = std::uint64_t{header_size} + std::uint64_t{colours} * 12;
    if (dump.size() < start + std::uint64_t{bytes_per_line} * height)
        return std::string("the X server's dump ends in its pixels");

    gdi::Surface surface(static_cast<int>(width), static_cast<int>(height), format);
    std::vector<std::uint32_t> row(width);
    const std::size_t pixel_bytes = bits_per_pixel / 8;
    // On a direct colour screen (Wine's desktop makes one of its own) each channel of a pixel
    // is an index of the colour map.
    std::array<std::array<std::uint8_t, 256>, 3> lookup{};
    const bool direct = visual_class == direct_color;
    if (direct) {
        for (std::uint32_t entry = 0; entry < colours && entry < 4096; ++entry) {
            const std::size_t at = header_size + std::size_t{entry} * 12;
            const std::uint32_t pixel = load(dump, at, 4, true);
            const std::uint32_t masks[3] = {red, green, blue};
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t index =
                    masks[c] == 0 ? 0 : (pixel & masks[c]) >> std::countr_zero(masks[c]);
                if (index < 256)
                    lookup[c][index] =
                        static_cast<std::uint8_t>(load(dump, at + 4 + 2 * c, 2, true) >> 8);
            }
        }
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = start + std::size_t{y} * bytes_per_line + x * pixel_bytes;
            const std::uint32_t pixel = load(dump, at, pixel_bytes, big_endian);
            if (direct) {
                const auto index = [pixel](std::uint32_t mask) {
                    return mask == 0 ? 0u : ((pixel & mask) >> std::countr_zero(mask)) & 0xFF;
                };
                row[x] = std::uint32_t{lookup[0][index(red)]} << 16 |
                         std::uint32_t{lookup[1][index(green)]} << 8 | lookup[2][index(blue)];
            } else {
                row[x] =
                    channel(pixel, red) << 16 | channel(pixel, green) << 8 | channel(pixel, blue);
            }
        }
        surface.set_rgb_row(static_cast<int>(y), row);
    }
    return surface;
}

}  // namespace platform::wine
