#include "tools/ico_writer.h"

#include "tools/bmp_writer.h"

#include <limits>
#include <stdexcept>

namespace tools {
namespace {

constexpr std::uint32_t dir_header_size = 6;
constexpr std::uint32_t dir_entry_size = 16;
constexpr std::uint32_t info_header_size = 40;

int channel_distance(std::uint32_t a, std::uint32_t b, int shift) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    return d * d;
}

std::uint32_t nearest_index(const std::vector<std::uint32_t>& palette, std::uint32_t rgb) {
    std::uint32_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int d = channel_distance(palette[i], rgb, 16) + channel_distance(palette[i], rgb, 8) +
                      channel_distance(palette[i], rgb, 0);
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

void check(const IconPicture& picture) {
    const auto& image = picture.image;
    const auto pixels = static_cast<std::size_t>(image.width) * image.height;
    if (image.width <= 0 || image.width > 255 || image.height != image.width ||
        image.pixels.size() != pixels || picture.mask.size() != pixels)
        throw std::invalid_argument("encode_ico: an image is not square or its sizes disagree");
    if (picture.bit_count != 4 && picture.bit_count != 8 && picture.bit_count != 24)
        throw std::invalid_argument("encode_ico: images have 4, 8 or 24 bits a pixel");
    if (picture.bit_count < 24 &&
        (picture.palette.empty() || picture.palette.size() > (1u << picture.bit_count)))
        throw std::invalid_argument("encode_ico: the palette does not fit the depth");
}

std::size_t palette_entries(const IconPicture& picture) {
    return picture.bit_count < 24 ? std::size_t{1} << picture.bit_count : 0;
}

std::size_t image_bytes(const IconPicture& picture) {
    const auto& image = picture.image;
    return info_header_size + 4 * palette_entries(picture) +
           row_stride(image.width, picture.bit_count) * image.height +
           row_stride(image.width, 1) * image.height;
}

// Packs values of `bits` bits, most significant first, into one padded row.
void packed_row(ByteWriter& out, std::span<const std::uint32_t> values, int bits) {
    std::uint32_t byte = 0;
    int used = 0;
    std::size_t written = 0;
    for (const std::uint32_t value : values) {
        byte = byte << bits | value;
        used += bits;
        if (used == 8) {
            out.u8(byte);
            ++written;
            byte = 0;
            used = 0;
        }
    }
    if (used > 0) {
        out.u8(byte << (8 - used));
        ++written;
    }
    out.zeros(row_stride(static_cast<int>(values.size()), bits) - written);
}

void write_image(ByteWriter& out, const IconPicture& picture) {
    const auto& image = picture.image;
    const int size = image.width;
    const std::size_t colour_bytes = row_stride(size, picture.bit_count) * size;
    const std::size_t mask_bytes = row_stride(size, 1) * size;
    out.u32(info_header_size)
        .i32(size)
        .i32(2 * size)
        .u16(1)
        .u16(static_cast<std::uint32_t>(picture.bit_count))
        .u32(0)
        .u32(static_cast<std::uint32_t>(colour_bytes + mask_bytes))
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0);
    for (std::size_t i = 0; i < palette_entries(picture); ++i)
        out.u32(i < picture.palette.size() ? picture.palette[i] & 0xFFFFFF : 0);

    std::vector<std::uint32_t> row(static_cast<std::size_t>(size));
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * size + x;
            const std::uint32_t rgb = picture.mask[at] ? 0 : image.pixels[at];
            row[x] = picture.bit_count == 24 ? rgb : nearest_index(picture.palette, rgb);
        }
        if (picture.bit_count == 24) {
            const std::size_t start = out.size();
            for (const std::uint32_t rgb : row)
                out.u8(rgb & 0xFF).u8(rgb >> 8 & 0xFF).u8(rgb >> 16);
            out.zeros(row_stride(size, 24) - (out.size() - start));
        } else {
            packed_row(out, row, picture.bit_count);
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            row[x] = picture.mask[static_cast<std::size_t>(y) * size + x] ? 1 : 0;
        packed_row(out, row, 1);
    }
}

}  // namespace

std::vector<std::byte> encode_ico(std::span<const IconPicture> pictures) {
    if (pictures.empty() || pictures.size() > 0xFFFF)
        throw std::invalid_argument("encode_ico: an icon has 1 to 65535 images");
    for (const IconPicture& picture : pictures) check(picture);

    ByteWriter out;
    out.u16(0).u16(1).u16(static_cast<std::uint32_t>(pictures.size()));
    std::size_t offset = dir_header_size + dir_entry_size * pictures.size();
    for (const IconPicture& picture : pictures) {
        const auto size = static_cast<std::uint32_t>(picture.image.width);
        out.u8(size)
            .u8(size)
            .u8(picture.bit_count == 4 ? 16 : 0)  // 0 stands for 256 colours or more
            .u8(0)
            .u16(1)
            .u16(static_cast<std::uint32_t>(picture.bit_count))
            .u32(static_cast<std::uint32_t>(image_bytes(picture)))
            .u32(static_cast<std::uint32_t>(offset));
        offset += image_bytes(picture);
    }
    for (const IconPicture& picture : pictures) write_image(out, picture);
    return out.take();
}

}  // namespace tools
