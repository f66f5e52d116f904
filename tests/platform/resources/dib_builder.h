#pragma once

// Device-independent bitmaps made from their parts, for the DIB and icon tests.
#include "byte_builder.h"

#include <cstdint>
#include <vector>

namespace resources_test {

struct DibSpec {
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

inline std::vector<std::byte> make_dib(const DibSpec& spec) {
    ByteBuilder out;
    out.u32(spec.header_size).i32(spec.width).i32(spec.height).u16(1).u16(spec.bit_count);
    out.u32(spec.compression).u32(0).i32(0).i32(0).u32(spec.colours_used).u32(0);
    for (const auto mask : spec.masks) out.u32(mask);
    if (out.size() < spec.header_size) out.zeros(spec.header_size - out.size());
    for (const auto colour : spec.palette) out.u8(colour).u8(colour >> 8).u8(colour >> 16).u8(0);
    for (const auto& row : spec.stored_rows) {
        out.bytes(row).zeros((4 - row.size() % 4) % 4);
    }
    return out.get();
}

}  // namespace resources_test
