/*
 * Turns stored bitmap rows into an image of 0x00RRGGBB pixels, top row first. The entry points
 * parse the header, find where the pixels start and pass both on; checked_pixels then confirms
 * that all the rows are present before any is read. DibPixels::row hides whether rows are stored
 * top-down or bottom-up, and the decoder picks a row routine by bit depth: masks for 16 and 32
 * bits, fixed byte order for 24, palette lookups for the rest. read_dib stops after the check and
 * returns a view of the stored rows.
 */
#include "platform/resources/dib.h"

#include "platform/resources/byte_reader.h"

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace platform::resources {
namespace {

// Widens a masked colour channel to 8 bits, so that the largest value becomes 0xFF. Channels
// up to 16 bits wide (every 16-bit DIB's) are looked up in a table made once per bitmap.
class Channel {
public:
    // A default channel has a maximum of 0 and reads every pixel as 0; it fills the array for
    // depths that use no masks.
    Channel() = default;
    // read_dib_header makes each mask one run of bits; an empty one reads as 0.
    explicit Channel(std::uint32_t mask)
        : m_shift(mask == 0 ? 0 : std::countr_zero(mask)), m_max(mask >> m_shift) {
        // The table has one entry for each channel value: mask 0x07E0 gives shift 5, maximum 63
        // and 64 entries. A wider channel leaves it empty and is computed for each pixel, since
        // its table could grow to billions of entries.
        if (m_max == 0 || m_max > 0xFFFF) return;
        m_table.resize(m_max + 1);
        for (std::uint32_t value = 0; value <= m_max; ++value) m_table[value] = widen(value);
    }

    std::uint32_t operator()(std::uint32_t pixel) const {
        // The shift binds tighter than the mask, so the value is at most m_max and stays inside
        // the table.
        const std::uint32_t value = pixel >> m_shift & m_max;
        return m_table.empty() ? widen(value) : m_table[value];
    }

private:
    std::uint32_t widen(std::uint32_t value) const {
        // An empty mask would otherwise divide by zero below.
        if (m_max == 0) return 0;
        // Adding half the maximum rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 =
        // 132, and 31 gives 255. The product needs 64 bits because a channel may be up to 32 bits
        // wide.
        return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + m_max / 2) / m_max);
    }

    int m_shift = 0;
    std::uint32_t m_max = 0;
    std::vector<std::uint8_t> m_table;
};

std::uint32_t byte_at(const std::byte* bytes, std::size_t index) {
    return std::to_integer<std::uint32_t>(bytes[index]);
}

// A row of masked pixels of Bytes bytes each, little-endian.
template <std::size_t Bytes>
void decode_masked_row(const std::byte* row, std::uint32_t* out, std::size_t width,
                       const std::array<Channel, 3>& channels) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::byte* bytes = row + x * Bytes;
        std::uint32_t pixel = 0;
        for (std::size_t i = 0; i < Bytes; ++i) pixel |= byte_at(bytes, i) << (8 * i);
        out[x] = channels[0](pixel) << 16 | channels[1](pixel) << 8 | channels[2](pixel);
    }
}

struct BadIndex {
    std::size_t x;
    unsigned index;
};

// A row of palette indexes; stops at the first index beyond the palette.
std::optional<BadIndex> decode_indexed_row(const std::byte* row, std::uint32_t* out,
                                           std::size_t width, std::size_t bit_count,
                                           const std::vector<std::uint32_t>& palette) {
    const unsigned index_mask = (1u << bit_count) - 1;
    for (std::size_t x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits of its byte. With 4 bits a pixel, x = 2
        // starts at bit 8, so byte 1 is shifted by 4; x = 3 starts at bit 12 and is shifted by 0.
        // This holds for depths of 1, 4 and 8, where no pixel crosses a byte.
        const std::size_t bit = x * bit_count;
        const auto shift = static_cast<unsigned>(8 - bit_count - bit % 8);
        const unsigned index = byte_at(row, bit / 8) >> shift & index_mask;
        // A palette may hold fewer colours than the depth can index, so the mask alone does not
        // keep the index in range.
        if (index >= palette.size()) return BadIndex{x, index};
        out[x] = palette[index];
    }
    return std::nullopt;
}

// The pixels' place in the stored rows, once they are known to be all there.
Result<DibPixels> checked_pixels(const DibHeader& header, std::span<const std::byte> pixels) {
    // decode_dib_pixels accepts a header from its caller, so the basics are tested here again.
    // They also keep the stride above zero for the division below.
    if (header.width <= 0 || header.height <= 0 || !is_supported_dib_depth(header.bit_count)) {
        return Error{"bitmap header does not describe any pixels"};
    }
    const std::size_t stride = dib_row_stride(header.width, header.bit_count);
    const auto rows = static_cast<std::size_t>(header.height);
    // Dividing the size, instead of multiplying the stride by the rows, keeps the test free of
    // overflow. Surplus bytes are allowed and cut off in the result.
    if (pixels.size() / stride < rows) {
        return Error{"bitmap pixels are truncated: " + std::to_string(stride * rows) +
                     " bytes needed, " + std::to_string(pixels.size()) + " present"};
    }
    return DibPixels{header, pixels.first(stride * rows)};
}

}  // namespace

std::span<const std::byte> DibPixels::row(int y) const {
    const std::size_t stride = dib_row_stride(header.width, header.bit_count);
    // In a bottom-up bitmap of height 3, row 0 is stored last, at index 2. The caller must keep y
    // from 0 to height - 1; it is not checked here.
    const auto index = static_cast<std::size_t>(header.top_down ? y : header.height - 1 - y);
    return pixels.subspan(index * stride, stride);
}

bool is_rgb565(const DibHeader& header) {
    // The depth is tested too, because a 32-bit bitmap can carry the same masks.
    return header.bit_count == 16 &&
           header.masks == std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F};
}

Result<DibPixels> read_dib(std::span<const std::byte> dib) {
    auto header = read_dib_header(dib);
    if (!header) return Error{header.error()};
    // The header reader never passes the end of the data, so this offset is at most its size. The
    // result still views the caller's bytes, which must outlive it.
    return checked_pixels(*header, dib.subspan(header->pixel_offset));
}

Result<Image> decode_dib_pixels(const DibHeader& header, std::span<const std::byte> pixels) {
    // Checking first means that no image is allocated for a header whose pixels are missing.
    const auto dib = checked_pixels(header, pixels);
    if (!dib) return Error{dib.error()};
    const auto width = static_cast<std::size_t>(header.width);
    const auto bit_count = static_cast<std::size_t>(header.bit_count);
    const bool masked = header.bit_count == 16 || header.bit_count == 32;
    const std::array<Channel, 3> channels =
        masked ? std::array{Channel(header.masks[0]), Channel(header.masks[1]),
                            Channel(header.masks[2])}
               : std::array<Channel, 3>{};

    Image image{header.width, header.height,
                std::vector<std::uint32_t>(width * static_cast<std::size_t>(header.height))};
    for (int y = 0; y < header.height; ++y) {
        // Writing picture row y to output row y makes the image top-down whatever the stored
        // order.
        const std::byte* row = dib->row(y).data();
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y) * width];
        switch (bit_count) {
            case 16:
                decode_masked_row<2>(row, out, width, channels);
                break;
            case 32:
                decode_masked_row<4>(row, out, width, channels);
                break;
            case 24:
                // These pixels have no masks: blue comes first, then green, then red.
                for (std::size_t x = 0; x < width; ++x) {
                    const std::byte* bgr = row + x * 3;
                    out[x] = byte_at(bgr, 2) << 16 | byte_at(bgr, 1) << 8 | byte_at(bgr, 0);
                }
                break;
            // Only 1, 4 and 8 bits get here, as checked_pixels refuses unknown depths. A bad index
            // discards the whole image, including the rows already decoded.
            default:
                if (const auto bad =
                        decode_indexed_row(row, out, width, bit_count, header.palette)) {
                    return Error{"palette index " + std::to_string(bad->index) + " at pixel (" +
                                 std::to_string(bad->x) + ", " + std::to_string(y) +
                                 ") is beyond the " + std::to_string(header.palette.size()) +
                                 " colours"};
                }
                break;
        }
    }
    return image;
}

Result<Image> decode_dib(std::span<const std::byte> dib) {
    auto header = read_dib_header(dib);
    if (!header) return Error{header.error()};
    return decode_dib_pixels(*header, dib.subspan(header->pixel_offset));
}

Result<Image> decode_bmp_file(std::span<const std::byte> file) {
    constexpr std::size_t file_header_size = 14;
    ByteReader reader(file);
    const auto magic = reader.u16();
    reader.skip(8);  // file size and two reserved words; the DIB's own header is what counts
    const DWORD pixel_offset = reader.u32();
    if (reader.failed()) return Error{"bitmap file header is truncated"};
    // "B" is 0x42 and "M" is 0x4D; read little-endian they make 0x4D42.
    if (magic != 0x4D42) return Error{"not a bitmap file: it does not start with \"BM\""};
    const auto dib = file.subspan(file_header_size);
    auto header = read_dib_header(dib);
    if (!header) return Error{header.error()};
    // The file's offset counts from the start of the file and the header's from the start of the
    // DIB, hence the added 14. A 40-byte header without masks or palette needs at least 54. A
    // larger offset leaves a gap, which is accepted up to the end of the file.
    if (pixel_offset < file_header_size + header->pixel_offset || pixel_offset > file.size()) {
        return Error{"bitmap file's pixel offset " + std::to_string(pixel_offset) +
                     " lies outside the pixels' place in the file"};
    }
    return decode_dib_pixels(*header, file.subspan(pixel_offset));
}

}  // namespace platform::resources
