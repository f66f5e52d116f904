#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

namespace {

template <class Pixel>
void fill_row(std::uint8_t* row, int count, Pixel value) {
    for (int i = 0; i < count; ++i) std::memcpy(row + i * sizeof(Pixel), &value, sizeof(Pixel));
}

}  // namespace

int bits_per_pixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::rgb565:
            return 16;
        case PixelFormat::mono:
            return 1;
        default:
            return 32;
    }
}

std::uint32_t colorref_to_rgb(COLORREF color) {
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

std::uint32_t rgb_to_colorref(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t to_device(PixelFormat format, COLORREF color) {
    return rgb_to_device(format, colorref_to_rgb(color));
}

COLORREF device_to_colorref(PixelFormat format, std::uint32_t pixel) {
    return rgb_to_colorref(device_to_rgb(format, pixel));
}

Surface::Surface(int width, int height, PixelFormat format, int stride)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_format(format),
      m_stride(std::max(stride, m_width * bytes_per_pixel(format))),
      m_bits(static_cast<std::size_t>(m_stride) * m_height) {}

std::uint32_t Surface::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + x * bytes_per_pixel(m_format);
    if (m_format == PixelFormat::mono) return *p;
    if (m_format == PixelFormat::rgb565) {
        std::uint16_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void Surface::set_pixel(int x, int y, std::uint32_t device) {
    std::uint8_t* p = row(y) + x * bytes_per_pixel(m_format);
    if (m_format == PixelFormat::mono) {
        *p = device ? 1 : 0;
    } else if (m_format == PixelFormat::rgb565) {
        const auto value = static_cast<std::uint16_t>(device);
        std::memcpy(p, &value, sizeof value);
    } else {
        std::memcpy(p, &device, sizeof device);
    }
}

// One loop a format, so that the per-pixel work is only the conversion.
void Surface::set_rgb_row(int y, std::span<const std::uint32_t> rgb) {
    std::uint8_t* out = row(y);
    switch (m_format) {
        case PixelFormat::rgb565:
            for (const std::uint32_t pixel : rgb) {
                const auto value =
                    static_cast<std::uint16_t>(rgb_to_device(PixelFormat::rgb565, pixel));
                std::memcpy(out, &value, sizeof value);
                out += sizeof value;
            }
            break;
        case PixelFormat::xrgb8888:
            std::memcpy(out, rgb.data(), rgb.size_bytes());
            break;
        case PixelFormat::mono:
            for (const std::uint32_t pixel : rgb)
                *out++ = static_cast<std::uint8_t>(rgb_to_device(PixelFormat::mono, pixel));
            break;
    }
}

// One row is filled pixel by pixel; the others are copies of it.
void Surface::fill(const Rect& rect, std::uint32_t device) {
    const Rect r = intersect(rect, bounds());
    if (r.top >= r.bottom || r.left >= r.right) return;
    if (device == 0 && m_known_black) return;
    const std::size_t offset = static_cast<std::size_t>(r.left) * bytes_per_pixel(m_format);
    std::uint8_t* first = row(r.top) + offset;
    if (m_format == PixelFormat::mono)
        std::memset(first, device ? 1 : 0, static_cast<std::size_t>(r.width()));
    else if (m_format == PixelFormat::rgb565)
        fill_row(first, r.width(), static_cast<std::uint16_t>(device));
    else
        fill_row(first, r.width(), device);
    const std::size_t row_bytes = static_cast<std::size_t>(r.width()) * bytes_per_pixel(m_format);
    for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(row(y) + offset, first, row_bytes);
}

}  // namespace platform::gdi
