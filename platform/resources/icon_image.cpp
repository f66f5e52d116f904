#include "platform/resources/icon_image.h"

#include "platform/resources/dib.h"
#include "platform/resources/dib_header.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform::resources {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool is_png(std::span<const std::byte> data) {
    return data.size() >= png_signature.size() &&
           std::ranges::equal(data.first(png_signature.size()), png_signature, {},
                              [](std::byte b) { return std::to_integer<std::uint8_t>(b); });
}

std::vector<std::uint8_t> low_bytes(const Image& image) {
    std::vector<std::uint8_t> bytes(image.pixels.size());
    std::ranges::transform(image.pixels, bytes.begin(),
                           [](std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); });
    return bytes;
}

}  // namespace

Result<IconImage> decode_icon_image(std::span<const std::byte> data) {
    if (is_png(data)) return Error{"icon image is PNG-compressed, which is not supported"};
    auto header = read_dib_header(data);
    if (!header) return Error{"icon image: " + header.error()};
    if (header->top_down || header->height % 2 != 0) {
        return Error{"icon image height " + std::to_string(header->height) +
                     " is not a bottom-up colour image and mask of equal height"};
    }
    DibHeader colours = *header;
    colours.height /= 2;
    const auto pixels = data.subspan(header->pixel_offset);
    auto image = decode_dib_pixels(colours, pixels);
    if (!image) return Error{"icon image: " + image.error()};

    // The mask is a 1-bit DIB of its own right after the colours, without a palette.
    const std::size_t colour_bytes =
        dib_row_stride(colours.width, colours.bit_count) * static_cast<std::size_t>(colours.height);
    const DibHeader mask_header{
        .width = colours.width, .height = colours.height, .bit_count = 1, .palette = {0, 1}};
    const auto mask = decode_dib_pixels(mask_header, pixels.subspan(colour_bytes));
    if (!mask) return Error{"icon mask: " + mask.error()};

    IconImage icon{std::move(*image), low_bytes(*mask), {}};
    if (colours.bit_count == 32 && colours.compression == dib_compression::rgb) {
        // The fourth byte of each pixel, read as a grey picture.
        DibHeader alpha_header = colours;
        alpha_header.masks.fill(0xFF000000);
        auto alpha = decode_dib_pixels(alpha_header, pixels);
        if (!alpha) return Error{"icon image: " + alpha.error()};
        if (std::ranges::any_of(alpha->pixels, [](std::uint32_t a) { return a != 0; })) {
            icon.alpha = low_bytes(*alpha);
        }
    }
    return icon;
}

}  // namespace platform::resources
