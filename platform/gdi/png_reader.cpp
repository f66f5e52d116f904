#include "platform/gdi/png_reader.h"

#include "platform/gdi/png_image.h"

namespace platform::gdi {

std::string read_png(const std::filesystem::path& path, RgbImage& result) {
    PngImage image;
    if (!png_image_begin_read_from_file(image.get(), path.c_str()))
        return path.string() + ": " + image->message;
    image->format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(*image.get()));
    if (!png_image_finish_read(image.get(), nullptr, bytes.data(), 0, nullptr))
        return path.string() + ": " + image->message;
    result.width = static_cast<int>(image->width);
    result.height = static_cast<int>(image->height);
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    for (std::size_t i = 0; i < result.pixels.size(); ++i)
        result.pixels[i] = (std::uint32_t(bytes[3 * i]) << 16) |
                           (std::uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    return {};
}

}  // namespace platform::gdi
