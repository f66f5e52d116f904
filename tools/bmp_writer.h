#pragma once

#include "platform/resources/image.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

namespace tools {

// A 16-bit pixel's channels: 5 bits of red, 6 of green, 5 of blue.
struct Rgb565 {
    std::uint32_t r = 0;
    std::uint32_t g = 0;
    std::uint32_t b = 0;
};

// The nearest 5-6-5 colour to 0x00RRGGBB.
Rgb565 to_565(std::uint32_t rgb);
// 0x00RRGGBB as the platform's bitmap decoder widens the channels.
std::uint32_t from_565(Rgb565 colour);
// The colour a 16-bit file stores for rgb, read back: what the decoder will give.
inline std::uint32_t snap_565(std::uint32_t rgb) {
    return from_565(to_565(rgb));
}
platform::resources::Image snap_565(const platform::resources::Image& image);

// .bmp files, bottom-up, with a BITMAPINFOHEADER right before the masks, palette or pixels:
// - 16 bits: BI_BITFIELDS with 5-6-5 masks, each colour rounded to the nearest;
// - 8 bits: a palette of the image's own colours (at most 256; more is an error);
// - 24 bits: the colours as they are.
enum class BmpDepth { rgb565 = 16, indexed8 = 8, rgb24 = 24 };
std::vector<std::byte> encode_bmp(const platform::resources::Image& image, BmpDepth depth);

// Writes the bytes, replacing the file; throws std::runtime_error when it can't.
void write_file(const std::filesystem::path& path, std::span<const std::byte> bytes);

// Little-endian fields of the file formats.
class ByteWriter {
public:
    ByteWriter& u8(std::uint32_t value);
    ByteWriter& u16(std::uint32_t value);
    ByteWriter& u32(std::uint32_t value);
    ByteWriter& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    ByteWriter& zeros(std::size_t count);
    ByteWriter& bytes(std::span<const std::byte> data);
    // Overwrites 4 bytes already written, for sizes known only later.
    void patch_u32(std::size_t offset, std::uint32_t value);

    std::size_t size() const { return m_bytes.size(); }
    std::vector<std::byte> take() { return std::move(m_bytes); }

private:
    std::vector<std::byte> m_bytes;
};

// Bytes of one row of pixels, padded to 4 bytes as DIBs store them.
std::size_t row_stride(int width, int bit_count);

}  // namespace tools
