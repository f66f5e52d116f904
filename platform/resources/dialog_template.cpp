/*
 * Parses a dialog template in one forward pass: header, menu, class, title, optional font, then
 * the items. One reader is shared by all the helpers, so each must consume exactly its own fields
 * or everything after it is read from the wrong place. The first two words decide between the
 * extended and the classic form, and that choice is handed to the font and item readers, whose
 * layouts differ. The first error ends the parse, and no partial dialog is returned.
 */
#include "platform/resources/dialog_template.h"

#include "platform/resources/byte_reader.h"

#include <array>
#include <string_view>

namespace platform::resources {
namespace {

constexpr std::array<std::u16string_view, 6> predefined_classes = {
    u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};
constexpr WORD first_predefined_class = 0x0080;

// A window class: a name, nothing (0x0000) or the ordinal of a predefined class.
Result<std::u16string> read_class(ByteReader& reader) {
    const ResourceId id = read_resource_id(reader);
    if (!id.is_ordinal()) return std::u16string(id.name());
    // Ordinal 0x0082 gives index 2, "Static". 0x0086 gives 6, just past the table, and 0x007F
    // would wrap to 0xFFFF; both are refused.
    const WORD index = static_cast<WORD>(id.ordinal() - first_predefined_class);
    if (id.ordinal() < first_predefined_class || index >= predefined_classes.size()) {
        return Error{"window class ordinal " + std::to_string(id.ordinal()) +
                     " is not a predefined class"};
    }
    return std::u16string(predefined_classes[index]);
}

Result<DialogFont> read_font(ByteReader& reader, bool extended) {
    DialogFont font;
    font.points = reader.u16();
    // In the classic form the face follows the size directly, so these four bytes must not be
    // consumed there.
    if (extended) {
        font.weight = reader.u16();
        font.italic = reader.u8() != 0;
        font.charset = reader.u8();
    }
    font.face = reader.u16_string();
    if (reader.failed()) return Error{"dialog font is truncated"};
    return font;
}

Result<DialogItem> read_item(ByteReader& reader, bool extended) {
    DialogItem item;
    // Each item starts on a 4-byte boundary of the template.
    reader.align(4);
    // The two forms store the style words in opposite order, and only the extended one has a help
    // id.
    if (extended) {
        item.help_id = reader.u32();
        item.ex_style = reader.u32();
        item.style = reader.u32();
    } else {
        item.style = reader.u32();
        item.ex_style = reader.u32();
    }
    item.x = reader.i16();
    item.y = reader.i16();
    item.cx = reader.i16();
    item.cy = reader.i16();
    // The id takes four bytes in the extended form and two in the classic one.
    item.id = extended ? reader.u32() : reader.u16();
    if (reader.failed()) return Error{"truncated"};
    auto class_name = read_class(reader);
    if (!class_name) return Error{class_name.error()};
    item.class_name = std::move(*class_name);
    const ResourceId title = read_resource_id(reader);
    if (title.is_ordinal()) {
        item.title_id = title.ordinal();
    } else {
        item.title = title.name();
    }
    // The inner read fetches the length word first, then that many bytes are taken. The span still
    // points into the template, so the item gets its own copy once the reader is known not to have
    // failed.
    const auto creation_data = reader.bytes(reader.u16());
    if (reader.failed()) return Error{"truncated"};
    item.creation_data.assign(creation_data.begin(), creation_data.end());
    return item;
}

}  // namespace

Result<DialogTemplate> parse_dialog_template(std::span<const std::byte> data) {
    ByteReader reader(data);
    DialogTemplate dialog;
    const WORD version = reader.u16();
    const WORD signature = reader.u16();
    // A classic template begins with its style, so it would be taken for an extended one only with
    // the style 0xFFFF0001.
    dialog.extended = version == 1 && signature == 0xFFFF;
    if (dialog.extended) {
        dialog.help_id = reader.u32();
        dialog.ex_style = reader.u32();
        dialog.style = reader.u32();
    } else {
        // The two words just read are the halves of the classic style, so reading starts again
        // from the first byte.
        reader = ByteReader(data);
        dialog.style = reader.u32();
        dialog.ex_style = reader.u32();
    }
    const WORD item_count = reader.u16();
    dialog.x = reader.i16();
    dialog.y = reader.i16();
    dialog.cx = reader.i16();
    dialog.cy = reader.i16();
    if (reader.failed()) return Error{"dialog template header is truncated"};

    const ResourceId menu = read_resource_id(reader);
    // An empty name means no menu and leaves the field unset.
    if (menu.is_ordinal() || !menu.name().empty()) dialog.menu = menu;
    auto class_name = read_class(reader);
    if (!class_name) return Error{"dialog template: " + class_name.error()};
    dialog.class_name = std::move(*class_name);
    dialog.title = reader.u16_string();
    if (reader.failed()) return Error{"dialog template header is truncated"};
    // The font block is stored only with this style bit; reading it regardless would eat into the
    // first item.
    if (dialog.style & dialog_style_set_font) {
        auto font = read_font(reader, dialog.extended);
        if (!font) return Error{font.error()};
        dialog.font = std::move(*font);
    }

    // Nothing is reserved from the stored count, so a count that is too high just fails at the
    // first item the data cannot fill. The message numbers items from 1.
    for (WORD i = 0; i < item_count; ++i) {
        auto item = read_item(reader, dialog.extended);
        if (!item) {
            return Error{"dialog item " + std::to_string(i + 1) + " of " +
                         std::to_string(item_count) + ": " + item.error()};
        }
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

}  // namespace platform::resources
