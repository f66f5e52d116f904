#include "platform/user/program_images.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"
#include "platform/resources/icon_group.h"
#include "platform/resources/program_module.h"

#include <string_view>

namespace platform::user {
namespace {

resources::ResourceId resource_id(LPCWSTR name) {
    if (IS_INTRESOURCE(name))
        return resources::ResourceId(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return resources::ResourceId(std::u16string_view(name));
}

}  // namespace

HBITMAP load_bitmap(gdi::Gdi& gdi, LPCWSTR name) {
    const auto& module = resources::program_module();
    if (!module || !name) return nullptr;
    const auto data =
        module->find(resources::resource_type::bitmap, resource_id(name), panel_language);
    if (!data) return nullptr;
    const auto image = resources::decode_dib(*data);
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
