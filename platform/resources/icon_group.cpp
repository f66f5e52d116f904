/*
 * Finds the icon image that best suits a requested size. load_icon looks up the group resource,
 * has its directory parsed, lets best_icon rank the entries, then looks up the chosen entry's
 * image by id and has it decoded. The directory's sizes and depths serve only to make the choice;
 * just the id goes further. Each step that comes up empty returns an error naming the group.
 */
#include "platform/resources/icon_group.h"

#include "platform/resources/byte_reader.h"

#include <algorithm>
#include <bit>
#include <string>
#include <tuple>

namespace platform::resources {
namespace {

// Four single bytes, two words, a double word and the id word: 4 + 4 + 4 + 2.
constexpr std::size_t entry_size = 14;

// A directory's byte of 0 stands for 256 pixels.
int side(std::uint8_t stored) {
    return stored == 0 ? 256 : stored;
}

// Bits a pixel, from the colour count where the entry leaves the depth out.
int depth(const IconEntry& entry) {
    if (entry.bit_count != 0) return entry.bit_count;
    // A count of 0 is taken as 8 bits. Otherwise the highest index sets the depth: 16 colours give
    // 15, which needs 4 bits, and 2 colours give 1.
    if (entry.colour_count == 0) return 8;
    return std::bit_width(static_cast<unsigned>(entry.colour_count - 1));
}

}  // namespace

Result<IconGroup> read_icon_group(std::span<const std::byte> data) {
    ByteReader reader(data);
    const WORD reserved = reader.u16();
    const WORD type = reader.u16();
    const WORD count = reader.u16();
    if (reader.failed()) return Error{"icon group header is truncated"};
    if (reserved != 0 || type != 1) return Error{"not an icon group: its header is not 0, 1"};
    // Once all the entries are known to fit, the reads in the loop cannot fail and need no check.
    // A count of 0 passes and gives an empty group.
    if (reader.remaining() / entry_size < count) {
        return Error{"icon group of " + std::to_string(count) + " images is truncated"};
    }
    IconGroup group;
    for (WORD i = 0; i < count; ++i) {
        IconEntry entry;
        entry.width = side(reader.u8());
        entry.height = side(reader.u8());
        entry.colour_count = reader.u8();
        reader.u8();  // reserved
        entry.planes = reader.u16();
        entry.bit_count = reader.u16();
        entry.bytes = reader.u32();
        entry.id = reader.u16();
        group.entries.push_back(entry);
    }
    return group;
}

std::optional<IconEntry> best_icon(const IconGroup& group, int size) {
    if (group.entries.empty()) return std::nullopt;
    // Ranked by: exact, larger, smaller; then nearness; then more colours.
    const auto rank = [size](const IconEntry& entry) {
        // Height matters only for an exact match; otherwise widths decide. For size 32, a 48 wins
        // over a 24 although the 24 is nearer, because kind is compared before distance.
        const int kind = entry.width == size && entry.height == size ? 0
                         : entry.width > size                        ? 1
                                                                     : 2;
        const int distance = entry.width > size ? entry.width - size : size - entry.width;
        // The smallest tuple wins, so the depth is negated to put more colours first. Entries that
        // tie completely go to the earlier one.
        return std::tuple(kind, distance, -depth(entry));
    };
    return *std::ranges::min_element(group.entries, {}, rank);
}

Result<IconImage> load_icon(const Module& module, const ResourceId& group, WORD language,
                            int size) {
    const auto group_data = module.find(resource_type::group_icon, group, language);
    if (!group_data) return Error{"icon group " + group.describe() + " is not in the module"};
    auto icons = read_icon_group(*group_data);
    if (!icons) return Error{"icon group " + group.describe() + ": " + icons.error()};
    const auto entry = best_icon(*icons, size);
    if (!entry) return Error{"icon group " + group.describe() + " has no images"};
    // The directory may name an image that the module does not hold, so this lookup needs its own
    // check.
    const auto image_data = module.find(resource_type::icon, entry->id, language);
    if (!image_data) {
        return Error{"icon group " + group.describe() + " names image #" +
                     std::to_string(entry->id) + ", which is not in the module"};
    }
    return decode_icon_image(*image_data);
}

}  // namespace platform::resources
