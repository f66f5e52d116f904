#pragma once

#include <windef.h>

#include "platform/resources/icon_image.h"
#include "platform/resources/res_file.h"
#include "platform/resources/resource_id.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace platform::resources {

// One image an icon group offers: GRPICONDIRENTRY.
struct IconEntry {
    int width = 0;
    int height = 0;
    int colour_count = 0;
    int planes = 0;
    int bit_count = 0;
    DWORD bytes = 0;
    // The RT_ICON resource that holds the image.
    WORD id = 0;
};

// An RT_GROUP_ICON resource: GRPICONDIR and its entries.
struct IconGroup {
    std::vector<IconEntry> entries{};
};

Result<IconGroup> read_icon_group(std::span<const std::byte> data);

// The entry to draw at size x size pixels: that size in the most colours; else the nearest
// larger size, else the nearest smaller one. Nothing for an empty group.
std::optional<IconEntry> best_icon(const IconGroup& group, int size);

// The group's best image for the size, decoded; the images are looked up in the group's
// language like the group.
Result<IconImage> load_icon(const Module& module, const ResourceId& group, WORD language, int size);

}  // namespace platform::resources
