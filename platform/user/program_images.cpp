#include "platform/user/program_images.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"
#include "platform/resources/icon_group.h"
#include "platform/resources/program_module.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::user {
namespace {

resources::ResourceId resource_id(LPCWSTR name) {
    if (IS_INTRESOURCE(name))
        return resources::ResourceId(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return resources::ResourceId(std::u16string_view(name));
}

// A 16-bit screen keeps 5-6-5 words as the bitmap stores them, so its rows are copied, not
// decoded.
HBITMAP copy_rgb565_rows(gdi::Gdi& gdi, const resources::DibPixels& dib) {
    static_assert(std::endian::native == std::endian::little, "DIB words are little-endian");
    const int width = dib.header.width;
    const int height = dib.header.height;
    const auto bitmap = gdi.create_bitmap(width, height, 1, 16, nullptr);
    if (!bitmap) return nullptr;
    gdi::Surface& surface = *gdi.bitmap_surface(*bitmap);
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint16_t);
    for (int y = 0; y < height; ++y) std::memcpy(surface.row(y), dib.row(y).data(), row_bytes);
    return *bitmap;
}

}  // namespace

HBITMAP load_bitmap(gdi::Gdi& gdi, LPCWSTR name) {
    const auto& module = resources::program_module();
    if (!module || !name) return nullptr;
    const auto data =
        module->find(resources::resource_type::bitmap, resource_id(name), panel_language);
    if (!data) return nullptr;
    const auto dib = resources::read_dib(*data);
    if (!dib) return nullptr;
    if (resources::is_rgb565(dib->header) && gdi.screen_format() == gdi::PixelFormat::rgb565)
        return copy_rgb565_rows(gdi, *dib);
    const auto image = resources::decode_dib_pixels(dib->header, dib->pixels);
    if (!image) return nullptr;
    return gdi.create_bitmap_from_image(image->width, image->height, image->pixels);
}

HICON ProgramIcons::load(LPCWSTR name) {
    const auto& module = resources::program_module();
    if (!module || !name) return nullptr;
    auto icon = resources::load_icon(*module, resource_id(name), panel_language, icon_size);
    if (!icon) return nullptr;
    const std::uintptr_t handle = m_next;
    m_next += 4;
    m_icons.emplace(handle, std::move(*icon));
    return reinterpret_cast<HICON>(handle);
}

bool ProgramIcons::destroy(HICON icon) {
    return m_icons.erase(reinterpret_cast<std::uintptr_t>(icon)) > 0;
}

}  // namespace platform::user
