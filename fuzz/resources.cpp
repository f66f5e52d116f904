// Arbitrary bytes as a resource file, a DIB, a .bmp file, an icon group, an icon image and a
// dialog template: any outcome but a crash, an out-of-bounds read or undefined behaviour.
#include "platform/resources/dialog_template.h"
#include "platform/resources/dib.h"
#include "platform/resources/icon_group.h"
#include "platform/resources/icon_image.h"
#include "platform/resources/res_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace platform::resources;

// Every pixel of a decoded image must be there, and only colour bits may be set.
void check(const Image& image) {
    if (image.pixels.size() !=
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        __builtin_trap();
    }
    for (const auto pixel : image.pixels) {
        if (pixel > 0xFFFFFF) __builtin_trap();
    }
}

void check(const IconImage& icon) {
    check(icon.image);
    if (icon.mask.size() != icon.image.pixels.size()) __builtin_trap();
    if (!icon.alpha.empty() && icon.alpha.size() != icon.image.pixels.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);

    if (const auto module = Module::parse(bytes)) {
        // Every resource of a file that parses is handed to the reader of its type.
        for (const auto& resource : module->resources()) {
            if (!resource.type.is_ordinal()) continue;
            switch (resource.type.ordinal()) {
                case resource_type::bitmap:
                    if (const auto image = decode_dib(resource.data)) check(*image);
                    break;
                case resource_type::icon:
                    if (const auto icon = decode_icon_image(resource.data)) check(*icon);
                    break;
                case resource_type::group_icon:
                    if (const auto icon =
                            load_icon(*module, resource.name, resource.language, 32)) {
                        check(*icon);
                    }
                    break;
                case resource_type::dialog:
                    (void)parse_dialog_template(resource.data);
                    break;
            }
        }
    }
    if (const auto image = decode_dib(bytes)) check(*image);
    if (const auto image = decode_bmp_file(bytes)) check(*image);
    if (const auto icon = decode_icon_image(bytes)) check(*icon);
    if (const auto group = read_icon_group(bytes)) (void)best_icon(*group, 32);
    (void)parse_dialog_template(bytes);
    return 0;
}
