#include "platform/gdi/png_writer.h"

#include "platform/gdi/png_image.h"

#include <vector>

namespace platform::gdi {

std::string write_png(const Surface& surface, const std::filesystem::path& path) {
    if (surface.width() == 0 || surface.height() == 0) return "the surface is empty";
    std::vector<png_byte> rows(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    std::size_t at = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint32_t rgb = surface.rgb(x, y);
            rows[at++] = static_cast<png_byte>(rgb >> 16);
            rows[at++] = static_cast<png_byte>(rgb >> 8);
            rows[at++] = static_cast<png_byte>(rgb);
        }
    }
    PngImage image;
    image->width = static_cast<png_uint_32>(surface.width());
    image->height = static_cast<png_uint_32>(surface.height());
    image->format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(image.get(), path.c_str(), 0, rows.data(), 0, nullptr))
        return path.string() + ": " + image->message;
    return {};
}

}  // namespace platform::gdi
