#pragma once

// Device-independent bitmaps made from their parts, for the DIB and icon tests.
#include "byte_builder.h"

#include <cstdint>
#include <vector>

namespace resources_test {

struct DibParts {
    std::uint32_t header_size = 40;
    int width = 0;
    // Negative for top-down rows.
    int height = 0;
    int bit_count = 0;
    std::uint32_t compression = 0;
    // Written after a 40-byte header, or into a larger one.
    std::vector<std::uint32_t> masks{};
    std::uint32_t colours_used = 0;
    // 0x00RRGGBB, written as RGBQUADs.
    std::vector<std::uint32_t> palette{};
    // In the order they are stored; each is padded to 4 bytes.
    std::vector<std::vector<std::uint8_t>> stored_rows{};
};

inline std::vector<std::byte> make_dib(const DibParts& parts) {
    ByteBuilder out;
    out.u32(parts.header_size).i32(parts.width).i32(parts.height).u16(1).u16(parts.bit_count);
    out.u32(parts.compression).u32(0).i32(0).i32(0).u32(parts.colours_used).u32(0);
    for (const auto mask : parts.masks) out.u32(mask);
    if (out.size() < parts.header_size) out.zeros(parts.header_size - out.size());
    for (const auto colour : parts.palette) out.u8(colour).u8(colour >> 8).u8(colour >> 16).u8(0);
    for (const auto& row : parts.stored_rows) {
        out.bytes(row).zeros((4 - row.size() % 4) % 4);
    }
    return out.get();
}

}  // namespace resources_test
