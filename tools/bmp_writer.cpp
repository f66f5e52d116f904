#include "tools/bmp_writer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tools {
namespace {

using platform::resources::Image;

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bi_bitfields = 3;
// 96 dots per inch, in dots per metre.
constexpr std::int32_t pixels_per_metre = 3780;

std::uint32_t nearest(std::uint32_t channel, std::uint32_t max) {
    return (channel * max + 127) / 255;
}

std::uint32_t widen(std::uint32_t value, std::uint32_t max) {
    return (value * 255 + max / 2) / max;
}

void file_header(ByteWriter& out, std::uint32_t pixel_offset, std::uint32_t file_size) {
    out.u16(0x4D42).u32(file_size).u16(0).u16(0).u32(pixel_offset);
}

void info_header(ByteWriter& out, const Image& image, int bit_count, std::uint32_t compression,
                 std::uint32_t colours) {
    const auto pixel_bytes = row_stride(image.width, bit_count) * image.height;
    out.u32(info_header_size)
        .i32(image.width)
        .i32(image.height)  // positive: bottom-up, which every reader takes
        .u16(1)
        .u16(static_cast<std::uint32_t>(bit_count))
        .u32(compression)
        .u32(static_cast<std::uint32_t>(pixel_bytes))
        .i32(pixels_per_metre)
        .i32(pixels_per_metre)
        .u32(colours)
        .u32(0);
}

// Each row from the bottom up, written by put(row bytes, y) and padded.
template <class PutRow>
void pixel_rows(ByteWriter& out, const Image& image, int bit_count, PutRow put) {
    const std::size_t stride = row_stride(image.width, bit_count);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        put(out, y);
        out.zeros(stride - (out.size() - start));
    }
}

}  // namespace

Rgb565 to_565(std::uint32_t rgb) {
    return {nearest(rgb >> 16 & 0xFF, 31), nearest(rgb >> 8 & 0xFF, 63), nearest(rgb & 0xFF, 31)};
}

std::uint32_t from_565(Rgb565 colour) {
    return widen(colour.r, 31) << 16 | widen(colour.g, 63) << 8 | widen(colour.b, 31);
}

Image snap_565(const Image& image) {
    Image snapped = image;
    for (auto& pixel : snapped.pixels) pixel = snap_565(pixel);
    return snapped;
}

std::size_t row_stride(int width, int bit_count) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_count) + 31) / 32 * 4;
}

std::vector<std::byte> encode_bmp(const Image& image, BmpDepth depth) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        throw std::invalid_argument("encode_bmp: the image has no pixels or the wrong count");
    const int bit_count = static_cast<int>(depth);
    ByteWriter out;
    file_header(out, 0, 0);
    switch (depth) {
        case BmpDepth::rgb565: {
            info_header(out, image, bit_count, bi_bitfields, 0);
            out.u32(0xF800).u32(0x07E0).u32(0x001F);
            out.patch_u32(10, static_cast<std::uint32_t>(out.size()));
            pixel_rows(out, image, bit_count, [&](ByteWriter& row, int y) {
                for (int x = 0; x < image.width; ++x) {
                    const Rgb565 c = to_565(image.at(x, y));
                    row.u16(c.r << 11 | c.g << 5 | c.b);
                }
            });
            break;
        }
        case BmpDepth::indexed8: {
            std::vector<std::uint32_t> palette = image.pixels;
            std::ranges::sort(palette);
            palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
            if (palette.size() > 256)
                throw std::invalid_argument("encode_bmp: more than 256 colours for 8 bits");
            std::map<std::uint32_t, std::uint32_t> index;
            for (std::size_t i = 0; i < palette.size(); ++i)
                index[palette[i]] = static_cast<std::uint32_t>(i);
            info_header(out, image, bit_count, bi_rgb, static_cast<std::uint32_t>(palette.size()));
            for (const std::uint32_t colour : palette) out.u32(colour & 0xFFFFFF);
            out.patch_u32(10, static_cast<std::uint32_t>(out.size()));
            pixel_rows(out, image, bit_count, [&](ByteWriter& row, int y) {
                for (int x = 0; x < image.width; ++x) row.u8(index.at(image.at(x, y)));
            });
            break;
        }
        case BmpDepth::rgb24: {
            info_header(out, image, bit_count, bi_rgb, 0);
            out.patch_u32(10, static_cast<std::uint32_t>(out.size()));
            pixel_rows(out, image, bit_count, [&](ByteWriter& row, int y) {
                for (int x = 0; x < image.width; ++x) {
                    const std::uint32_t rgb = image.at(x, y);
                    row.u8(rgb & 0xFF).u8(rgb >> 8 & 0xFF).u8(rgb >> 16 & 0xFF);
                }
            });
            break;
        }
    }
    out.patch_u32(2, static_cast<std::uint32_t>(out.size()));
    return out.take();
}

void write_file(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

ByteWriter& ByteWriter::u8(std::uint32_t value) {
    m_bytes.push_back(static_cast<std::byte>(value & 0xFF));
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint32_t value) {
    return u8(value).u8(value >> 8);
}

ByteWriter& ByteWriter::u32(std::uint32_t value) {
    return u16(value).u16(value >> 16);
}

ByteWriter& ByteWriter::zeros(std::size_t count) {
    m_bytes.insert(m_bytes.end(), count, std::byte{0});
    return *this;
}

ByteWriter& ByteWriter::bytes(std::span<const std::byte> data) {
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return *this;
}

void ByteWriter::patch_u32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        m_bytes.at(offset + i) = static_cast<std::byte>(value >> (8 * i) & 0xFF);
}

}  // namespace tools
