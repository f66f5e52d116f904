#pragma once

#include "platform/resources/icon_image.h"

#include <winuser.h>

#include <cstdint>
#include <map>

namespace platform::gdi {
class Gdi;
}

namespace platform::user {

// The panel's programs speak Korean; their resources fall back from it as the module allows.
inline constexpr WORD panel_language = 1042;

// An RT_BITMAP of the program as a device bitmap; nullptr when there is none or it can't be
// decoded. A name is an ordinal made with MAKEINTRESOURCE, or a text.
HBITMAP load_bitmap(gdi::Gdi& gdi, LPCWSTR name);

// The program's icons, each kept as the best image of its group for the icon size.
class ProgramIcons {
public:
    static constexpr int icon_size = 32;

    HICON load(LPCWSTR name);
    bool destroy(HICON icon);

private:
    std::map<std::uintptr_t, resources::IconImage> m_icons;
    std::uintptr_t m_next = 0x30000;
};

}  // namespace platform::user
