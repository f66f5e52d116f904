/*
 * Reads a bitmap header into a DibHeader, refusing it with an error as soon as a value is
 * unusable. One reader walks the fixed fields, then any masks and the palette, so its final offset
 * is where packed pixels begin. Sizes are checked before they are negated, multiplied or used to
 * allocate. Depth and compression together decide where the masks come from and whether a palette
 * is kept. The depth test and the row stride are shared with the code that reads the pixels.
 */
#include "platform/resources/dib_header.h"

#include "platform/resources/byte_reader.h"

#include <algorithm>
#include <bit>
#include <string>

namespace platform::resources {
namespace {

constexpr std::array<DWORD, 5> header_sizes = {40, 52, 56, 108, 124};
// From BITMAPV2INFOHEADER on, the colour masks are part of the header.
constexpr DWORD header_with_masks = 52;

// A mask must be one run of bits inside the pixel.
bool is_usable_mask(std::uint32_t mask, int bit_count) {
    // Zero must go first: it has 32 trailing zeros, and shifting a 32-bit value by 32 is
    // undefined. The next test avoids the same shift for 32-bit pixels.
    if (mask == 0) return false;
    if (bit_count < 32 && mask >> bit_count != 0) return false;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    // Adding 1 to an unbroken run carries past all its bits. 0x07E0 becomes 0x3F, and 0x3F & 0x40
    // is 0; 0x0500 becomes 5, and 5 & 6 is 4, so it is refused.
    return (run & (run + 1)) == 0;
}

std::string hex(std::uint32_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[value >> shift & 0xF]);
    return text;
}

}  // namespace

bool is_supported_dib_depth(int bit_count) {
    return bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 16 ||
           bit_count == 24 || bit_count == 32;
}

std::size_t dib_row_stride(int width, int bit_count) {
    // Bits are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) /
    // 32 = 4 units, or 16 bytes.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_count) + 31) / 32 * 4;
}

Result<DibHeader> read_dib_header(std::span<const std::byte> dib) {
    ByteReader reader(dib);
    const DWORD header_size = reader.u32();
    if (reader.failed()) return Error{"bitmap header is truncated"};
    if (std::ranges::find(header_sizes, header_size) == header_sizes.end()) {
        return Error{"bitmap header size " + std::to_string(header_size) + " is not supported"};
    }
    const std::int32_t width = reader.i32();
    const std::int32_t height = reader.i32();
    reader.u16();  // planes: always 1, and meaningless for a DIB
    const int bit_count = reader.u16();
    const DWORD compression = reader.u32();
    reader.skip(12);  // image size and resolution: the pixels' size follows from the header
    const DWORD colours_used = reader.u32();
    // 36 bytes have been read so far, and the smallest accepted size is 40, so the subtraction
    // cannot wrap.
    reader.skip(header_size - 36);
    if (reader.failed()) return Error{"bitmap header is truncated"};

    // A negative height marks rows stored top-down. Bounding it on both sides first makes the
    // negation below free of overflow.
    if (width <= 0 || width > max_dib_side || height == 0 || height > max_dib_side ||
        height < -max_dib_side) {
        return Error{"bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is out of range"};
    }
    DibHeader header;
    header.width = width;
    header.top_down = height < 0;
    header.height = header.top_down ? -height : height;
    header.bit_count = bit_count;
    header.compression = compression;
    // Two sides within their own limit can still be too much together: 16384 x 16384 is four times
    // max_dib_pixels.
    if (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) >
        max_dib_pixels) {
        return Error{"bitmap of " + std::to_string(width) + "x" + std::to_string(height) +
                     " pixels is too large"};
    }
    if (!is_supported_dib_depth(bit_count)) {
        return Error{"bitmap depth of " + std::to_string(bit_count) + " bits is not supported"};
    }

    if (compression == dib_compression::bitfields) {
        if (bit_count != 16 && bit_count != 32) {
            return Error{"colour masks need 16 or 32 bits a pixel, not " +
                         std::to_string(bit_count)};
        }
        // The masks lie at offset 40 in either case: inside a longer header, or right behind a
        // 40-byte one. A second reader fetches them because the main one may already be past them.
        ByteReader masks(dib, 40);
        for (auto& mask : header.masks) mask = masks.u32();
        if (masks.failed()) return Error{"bitmap colour masks are truncated"};
        // Behind a 40-byte header the masks are extra bytes, so the main reader must step over
        // them to reach offset 52.
        if (header_size < header_with_masks) reader.skip(12);
        for (const auto mask : header.masks) {
            if (!is_usable_mask(mask, bit_count)) {
                return Error{"colour mask " + hex(mask) + " is not one run of bits in " +
                             std::to_string(bit_count) + "-bit pixels"};
            }
        }
    } else if (compression == dib_compression::rgb) {
        // Without stored masks, 16-bit pixels are read as 5-5-5 and 32-bit ones as 8-8-8 with the
        // top byte ignored.
        if (bit_count == 16) header.masks = {0x7C00, 0x03E0, 0x001F};
        if (bit_count == 32) header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    } else {
        return Error{"bitmap compression " + std::to_string(compression) + " is not supported"};
    }

    const std::uint64_t max_colours = bit_count <= 8 ? 1u << bit_count : 0;
    // A count of 0 means a full palette up to 8 bits, such as 256 colours for 8, but no palette at
    // larger depths.
    const std::uint64_t colours = bit_count <= 8 && colours_used == 0 ? max_colours : colours_used;
    if (bit_count <= 8 && colours > max_colours) {
        return Error{"palette of " + std::to_string(colours) + " colours is too large for " +
                     std::to_string(bit_count) + "-bit pixels"};
    }
    // The 64-bit product cannot wrap for any stored count. Once this passes, the palette reads or
    // the skip below cannot fail.
    if (colours * 4 > reader.remaining()) return Error{"bitmap palette is truncated"};
    if (bit_count <= 8) {
        for (std::uint64_t i = 0; i < colours; ++i) {
            // The fourth byte of an entry is not part of the colour and is cleared.
            header.palette.push_back(reader.u32() & 0xFFFFFF);
        }
    } else {
        // Larger depths may carry a palette for screens with fewer colours; it is not needed.
        reader.skip(static_cast<std::size_t>(colours) * 4);
    }
    header.pixel_offset = reader.offset();
    return header;
}

}  // namespace platform::resources
