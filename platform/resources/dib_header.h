#pragma once

#include <windef.h>

#include "platform/resources/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::resources {

// The compression values of a bitmap header that the panel decodes.
namespace dib_compression {
inline constexpr DWORD rgb = 0;
inline constexpr DWORD bitfields = 3;
}  // namespace dib_compression

// Limits that keep a hostile header from asking for gigabytes.
inline constexpr int max_dib_side = 16384;
inline constexpr std::uint64_t max_dib_pixels = 64ull * 1024 * 1024;

// What a device-independent bitmap's header, colour masks and palette say about its pixels.
struct DibHeader {
    int width = 0;
    // Rows, always positive; top_down tells their order.
    int height = 0;
    bool top_down = false;
    int bit_count = 0;
    DWORD compression = dib_compression::rgb;
    // Red, green and blue masks of 16- and 32-bit pixels.
    std::array<std::uint32_t, 3> masks{};
    // 0x00RRGGBB for 1, 4 and 8 bits; empty otherwise.
    std::vector<std::uint32_t> palette{};
    // Bytes of header, masks and palette: where the pixels of a packed DIB start.
    std::size_t pixel_offset = 0;
};

// Reads a BITMAPINFOHEADER (or a V2 to V5 header) with the masks and palette after it. Refuses
// other header sizes, compressions other than BI_RGB and BI_BITFIELDS, bit depths other than
// 1, 4, 8, 16, 24 and 32, and sizes beyond max_dib_side and max_dib_pixels.
Result<DibHeader> read_dib_header(std::span<const std::byte> dib);

// 1, 4, 8, 16, 24 or 32.
bool is_supported_dib_depth(int bit_count);

// Bytes of one row of pixels, padded to 4 bytes.
std::size_t dib_row_stride(int width, int bit_count);

}  // namespace platform::resources
