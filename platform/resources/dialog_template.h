#pragma once

#include <windef.h>

#include "platform/resources/resource_id.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::resources {

// DS_SETFONT: the template names the dialog's font.
inline constexpr DWORD dialog_style_set_font = 0x40;

struct DialogFont {
    WORD points = 0;
    // The classic template has only size and face: it reads as weight 0, upright, charset 1.
    WORD weight = 0;
    bool italic = false;
    BYTE charset = 1;
    std::u16string face{};
};

struct DialogItem {
    DWORD id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    DWORD help_id = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    // The predefined classes' ordinals become their names ("Button", "Edit", ...).
    std::u16string class_name{};
    std::u16string title{};
    // Set when the title is an ordinal (the resource of an icon or picture control's image).
    std::optional<WORD> title_id{};
    std::vector<std::byte> creation_data{};
};

// A dialog box template, from the extended (DLGTEMPLATEEX) or the classic (DLGTEMPLATE) form.
struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD ex_style = 0;
    DWORD help_id = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    // Absent when the dialog has no menu.
    std::optional<ResourceId> menu{};
    // Empty for the standard dialog class.
    std::u16string class_name{};
    std::u16string title{};
    // Present when the style has DS_SETFONT.
    std::optional<DialogFont> font{};
    std::vector<DialogItem> items{};
};

Result<DialogTemplate> parse_dialog_template(std::span<const std::byte> data);

}  // namespace platform::resources
