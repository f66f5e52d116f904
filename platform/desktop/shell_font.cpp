#include "platform/desktop/shell_font.h"

#include <algorithm>
#include <string_view>

namespace platform::desktop {

HFONT create_shell_font(unsigned code_page, int height, bool bold) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    const std::u16string_view face = code_page == korean_code_page ? u"굴림" : u"Tahoma";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

}  // namespace platform::desktop
