#pragma once

#include "platform/gdi/gdi.h"
#include "platform/resources/image.h"
#include "tools/ico_writer.h"

#include <string_view>
#include <vector>

namespace tools::artwork {

using platform::gdi::Rect;
using platform::resources::Image;

// The setup dialog's client area in pixels, and where its controls sit on it.
namespace layout {
inline constexpr Rect client{0, 0, 480, 200};
inline constexpr Rect title_band{2, 2, 478, 39};
inline constexpr Rect body{2, 39, 478, 176};
inline constexpr Rect footer{2, 176, 478, 198};
inline constexpr Rect version_label{180, 2, 180 + 127, 2 + 36};
inline constexpr Rect exit_button{430, 2, 430 + 42, 2 + 37};
inline constexpr Rect path_field{15, 75, 365, 107};  // its one-pixel border included
inline constexpr Rect path_label{17, 76, 17 + 348, 76 + 30};
inline constexpr Rect file_select{371, 75, 371 + 100, 75 + 32};
inline constexpr Rect create_shortcut{15, 123, 15 + 221, 123 + 45};
inline constexpr Rect reboot{250, 123, 250 + 221, 123 + 45};
}  // namespace layout

namespace colour {
inline constexpr std::uint32_t black = 0x000000;
inline constexpr std::uint32_t white = 0xFFFFFF;
inline constexpr std::uint32_t body = 0xE6E6E6;          // 230, 230, 230
inline constexpr std::uint32_t field_border = 0xCDCDCD;  // 205, 205, 205
inline constexpr std::uint32_t navy = 0x101839;          // 16, 24, 57
inline constexpr std::uint32_t band_top = 0x4A86DB;
inline constexpr std::uint32_t band_bottom = 0x16428F;
}  // namespace colour

inline constexpr std::u16string_view contact =
    u"ZEB Automation \u00B7 service@zeb.example \u00B7 +82 2 555 0100";

// The dialog's background, 480 x 200, in full colour.
Image background(platform::gdi::Gdi& gdi);

struct ButtonFaces {
    Image normal;
    Image pressed;
};

// A button's faces over the part of the (16-bit) background that lies under it, so that the
// rounded corners blend in. The pressed face is the normal one at 70 % in every 5-6-5 channel.
ButtonFaces exit_faces(platform::gdi::Gdi& gdi, const Image& background);
ButtonFaces file_select_faces(platform::gdi::Gdi& gdi, const Image& background);
ButtonFaces create_shortcut_faces(platform::gdi::Gdi& gdi, const Image& background);
ButtonFaces reboot_faces(platform::gdi::Gdi& gdi, const Image& background);

// The darker copy: each 16-bit channel times 7/10, rounded down, so that every channel that
// isn't 0 loses at least one step.
Image pressed_copy(const Image& normal_565);

Image crop(const Image& image, const Rect& rect);
Image plain(int width, int height, std::uint32_t rgb);

// The logo, a white Z in a navy rounded square, at 48, 32 and 16 pixels in 4, 8 and 24 bits.
std::vector<IconPicture> icon_pictures(platform::gdi::Gdi& gdi);

}  // namespace tools::artwork
