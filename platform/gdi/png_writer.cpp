#include "platform/gdi/png_writer.h"

#include "platform/gdi/png_image.h"

#include <type_traits>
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

extern "C" void vantrel_write_png(const platform::gdi::Surface& surface,
                                  const std::filesystem::path& path, std::string& error) {
    error = platform::gdi::write_png(surface, path);
}

static_assert(std::is_same_v<decltype(vantrel_write_png), platform::gdi::WritePngEntry>);
