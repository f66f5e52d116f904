/*
 * Checks how dialog templates are decoded, in both the classic and the extended layout. Two
 * templates come from the fixture module and are compared with the values of their script; the
 * others are assembled with ByteBuilder to reach cases such as a named menu, creation data or an
 * unknown class. The hand-made ones must follow the field order and widths of the layout exactly,
 * since a field of the wrong width shifts what comes after it.
 */
#include "platform/resources/dialog_template.h"

#include "byte_builder.h"
#include "fixture_module.h"

#include "data/resources/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::resources::DialogItem;
using platform::resources::parse_dialog_template;
namespace resource_type = platform::resources::resource_type;
using resources_test::ByteBuilder;
using resources_test::english;
using resources_test::fixture_module;

std::span<const std::byte> dialog_data(WORD id) {
    const auto data = fixture_module().find(resource_type::dialog, id, english);
    // ASSERT needs a void function, so a missing dialog is recorded here and an empty span
    // returned, which the parser then refuses.
    EXPECT_TRUE(data) << "no dialog " << id;
    return data.value_or(std::span<const std::byte>());
}

// The expected items name just the fields that matter; omitted ones keep their defaults and are
// compared too, so an unexpected extended style or creation data fails.
void expect_item(const DialogItem& item, const DialogItem& expected) {
    SCOPED_TRACE("item " + std::to_string(expected.id));
    EXPECT_EQ(item.id, expected.id);
    EXPECT_EQ(item.style, expected.style);
    EXPECT_EQ(item.ex_style, expected.ex_style);
    EXPECT_EQ(item.help_id, expected.help_id);
    EXPECT_EQ(item.x, expected.x);
    EXPECT_EQ(item.y, expected.y);
    EXPECT_EQ(item.cx, expected.cx);
    EXPECT_EQ(item.cy, expected.cy);
    EXPECT_EQ(item.class_name, expected.class_name);
    EXPECT_EQ(item.title, expected.title);
    EXPECT_EQ(item.title_id, expected.title_id);
    EXPECT_EQ(item.creation_data, expected.creation_data);
}

TEST(DialogTemplate, ReadsTheExtendedTemplateOfTheScript) {
    const auto dialog = parse_dialog_template(dialog_data(IDD_PANEL));
    ASSERT_TRUE(dialog) << dialog.error();
    EXPECT_TRUE(dialog->extended);
    // Includes bit 0x40, DS_SETFONT, which announces the font checked below.
    EXPECT_EQ(dialog->style, 0x90080840u);
    EXPECT_EQ(dialog->ex_style, 0x80040000u);
    EXPECT_EQ(dialog->help_id, 0u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->cx, 263);
    EXPECT_EQ(dialog->cy, 125);
    EXPECT_FALSE(dialog->menu);
    EXPECT_EQ(dialog->class_name, u"");
    EXPECT_EQ(dialog->title, u"");
    ASSERT_TRUE(dialog->font);
    EXPECT_EQ(dialog->font->points, 10);
    EXPECT_EQ(dialog->font->weight, 0);
    EXPECT_FALSE(dialog->font->italic);
    EXPECT_EQ(dialog->font->charset, 1);
    // The script is UTF-8; the face is Korean.
    EXPECT_EQ(dialog->font->face, u"\uAD74\uB9BC");

    ASSERT_EQ(dialog->items.size(), 4u);
    expect_item(dialog->items[0], {.id = IDC_CREATE,
                                   .style = 0x5001000B,
                                   .x = 7,
                                   .y = 86,
                                   .cx = 97,
                                   .cy = 32,
                                   .class_name = u"Button",
                                   .title = u"Create Shortcut "});
    expect_item(dialog->items[1], {.id = IDC_KOREAN,
                                   .style = 0x5001000B,
                                   .x = 156,
                                   .y = 86,
                                   .cx = 97,
                                   .cy = 32,
                                   .class_name = u"Button",
                                   .title = u"\uBC14\uB85C \uAC00\uAE30 \uB9CC\uB4E4\uAE30"});
    // PUSHBUTTON names its class by the predefined ordinal.
    expect_item(dialog->items[2], {.id = IDC_OK,
                                   .style = 0x50010000,
                                   .x = 200,
                                   .y = 7,
                                   .cx = 50,
                                   .cy = 14,
                                   .class_name = u"Button",
                                   .title = u"OK"});
    expect_item(dialog->items[3], {.id = IDC_DASH,
                                   .style = 0x50020000,
                                   .x = 7,
                                   .y = 55,
                                   .cx = 138,
                                   .cy = 14,
                                   .class_name = u"Static",
                                   .title = u"-"});
}

TEST(DialogTemplate, ReadsTheClassicTemplateOfTheScript) {
    const auto dialog = parse_dialog_template(dialog_data(IDD_CLASSIC));
    ASSERT_TRUE(dialog) << dialog.error();
    EXPECT_FALSE(dialog->extended);
    // The low byte 0xC0 contains DS_SETFONT, so this template has a font too, but the classic
    // layout stores just its size and face.
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->ex_style, 0u);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->cx, 100);
    EXPECT_EQ(dialog->cy, 50);
    EXPECT_FALSE(dialog->menu);
    EXPECT_EQ(dialog->title, u"Classic");
    ASSERT_TRUE(dialog->font);
    EXPECT_EQ(dialog->font->points, 8);
    EXPECT_EQ(dialog->font->face, u"Tahoma");

    ASSERT_EQ(dialog->items.size(), 2u);
    expect_item(dialog->items[0], {.id = IDC_NAME,
                                   .style = 0x50020000,
                                   .x = 5,
                                   .y = 5,
                                   .cx = 40,
                                   .cy = 8,
                                   .class_name = u"Static",
                                   .title = u"Name"});
    // An icon control's title is the ordinal of its icon.
    expect_item(dialog->items[1], {.id = IDC_PICTURE,
                                   .style = 0x50000003,
                                   .x = 5,
                                   .y = 20,
                                   .class_name = u"Static",
                                   .title_id = IDI_PANEL});
}

TEST(DialogTemplate, RefusesEveryTruncation) {
    for (const WORD id : {IDD_PANEL, IDD_CLASSIC}) {
        const auto data = dialog_data(id);
        // Stops one byte before the full size, so each proper prefix is tried, from empty up. In
        // the longer cuts the header still promises its full number of items, so the parser has to
        // notice the end within an item.
        for (std::size_t size = 0; size < data.size(); ++size) {
            EXPECT_FALSE(parse_dialog_template(data.first(size)))
                << "dialog " << id << " cut to " << size << " of " << data.size() << " bytes";
        }
    }
}

// DLGTEMPLATEEX with the given style, one named menu and class, and items added by the caller.
ByteBuilder extended_header(std::uint32_t style, std::uint16_t items) {
    ByteBuilder out;
    // Version 1 and 0xFFFF mark the extended layout; then come help id, extended style, style and
    // item count.
    out.u16(1).u16(0xFFFF).u32(0x11).u32(0x22).u32(style).u16(items);
    // Position and size. -3 is stored as 0xFFFD and has to come back as -3, which checks that
    // positions are read as signed.
    out.u16(static_cast<std::uint16_t>(-3)).u16(4).u16(50).u16(60);
    // With their terminating zeros these take 18, 22 and 12 bytes after the first 26, so the
    // header ends at byte 78 and the caller must align before the first item. With DS_SETFONT the
    // font block goes in before that.
    out.text(u"MAINMENU").text(u"PanelClass").text(u"Title");
    return out;
}

TEST(DialogTemplate, ReadsNamesMenusFontsAndCreationData) {
    ByteBuilder data = extended_header(0x40, 1);
    // The font block that style 0x40 calls for: 9 points, weight 700, italic, character set 0x81
    // and the face.
    data.u16(9).u16(700).u8(1).u8(0x81).text(u"Face");
    // The face ends at byte 94, so two zero bytes bring the item to 96. Help id, extended style
    // and style come first, then position, size and a 32-bit id.
    data.align(4).u32(0x44).u32(0x55).u32(0x66).u16(1).u16(2).u16(3).u16(4).u32(0x12345678);
    // The class is a string and the title an ordinal, marked by 0xFFFF; the 3 is the number of
    // creation bytes that follow.
    data.text(u"MyControl").u16(0xFFFF).u16(7).u16(3).bytes({0xA, 0xB, 0xC});
    const auto dialog = parse_dialog_template(data.get());
    ASSERT_TRUE(dialog) << dialog.error();
    EXPECT_EQ(dialog->help_id, 0x11u);
    EXPECT_EQ(dialog->ex_style, 0x22u);
    EXPECT_EQ(dialog->x, -3);
    ASSERT_TRUE(dialog->menu);
    EXPECT_EQ(dialog->menu->name(), u"MAINMENU");
    EXPECT_EQ(dialog->class_name, u"PanelClass");
    EXPECT_EQ(dialog->title, u"Title");
    ASSERT_TRUE(dialog->font);
    EXPECT_EQ(dialog->font->weight, 700);
    EXPECT_TRUE(dialog->font->italic);
    EXPECT_EQ(dialog->font->charset, 0x81);
    EXPECT_EQ(dialog->font->face, u"Face");
    ASSERT_EQ(dialog->items.size(), 1u);
    expect_item(dialog->items[0],
                {.id = 0x12345678,
                 .style = 0x66,
                 .ex_style = 0x55,
                 .help_id = 0x44,
                 .x = 1,
                 .y = 2,
                 .cx = 3,
                 .cy = 4,
                 .class_name = u"MyControl",
                 .title_id = 7,
                 .creation_data = resources_test::ByteBuilder().bytes({0xA, 0xB, 0xC}).get()});
}

TEST(DialogTemplate, ReadsAMenuOrdinalAndNoFontWithoutSetFont) {
    ByteBuilder data;
    // In the classic layout style and extended style come first, without a version or signature,
    // then item count, position and size. Bit 0x40 is clear, so no font follows the title.
    data.u32(0x80000000).u32(0).u16(0).u16(0).u16(0).u16(10).u16(10);
    // 0xFFFF and 42 give the menu as an ordinal; the next zero is an empty class name and the last
    // text an empty title.
    data.u16(0xFFFF).u16(42).u16(0).text(u"");
    const auto dialog = parse_dialog_template(data.get());
    ASSERT_TRUE(dialog) << dialog.error();
    ASSERT_TRUE(dialog->menu);
    EXPECT_TRUE(dialog->menu->is_ordinal());
    EXPECT_EQ(dialog->menu->ordinal(), 42);
    EXPECT_FALSE(dialog->font);
    EXPECT_TRUE(dialog->items.empty());
}

struct ClassCase {
    std::uint16_t ordinal;
    std::u16string name;
};

class PredefinedClass : public testing::TestWithParam<ClassCase> {};

TEST_P(PredefinedClass, IsNamedByItsOrdinal) {
    ByteBuilder data = extended_header(0, 1);
    // Padding from 78 to 80, 12 bytes of help id and styles, 8 of position and size, then id 1.
    // The class is given as 0xFFFF and the ordinal, followed by an empty title and no creation
    // data.
    data.align(4).zeros(12).zeros(8).u32(1).u16(0xFFFF).u16(GetParam().ordinal).text(u"").u16(0);
    const auto dialog = parse_dialog_template(data.get());
    ASSERT_TRUE(dialog) << dialog.error();
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].class_name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Classes, PredefinedClass,
                         testing::Values(ClassCase{0x80, u"Button"}, ClassCase{0x81, u"Edit"},
                                         ClassCase{0x82, u"Static"}, ClassCase{0x83, u"ListBox"},
                                         ClassCase{0x84, u"ScrollBar"},
                                         ClassCase{0x85, u"ComboBox"}));

TEST(DialogTemplate, RefusesAnUnknownClassOrdinal) {
    ByteBuilder data = extended_header(0, 1);
    // 0x86 is one past ComboBox, the last predefined ordinal; the message shows it in decimal,
    // 134, and counts items from 1.
    data.align(4).zeros(12).zeros(8).u32(1).u16(0xFFFF).u16(0x86).text(u"").u16(0);
    const auto dialog = parse_dialog_template(data.get());
    ASSERT_FALSE(dialog);
    EXPECT_EQ(dialog.error(),
              "dialog item 1 of 1: window class ordinal 134 is not a predefined class");
}

TEST(DialogTemplate, RefusesCreationDataBeyondTheEnd) {
    ByteBuilder data = extended_header(0, 1);
    // Claims 4 creation bytes but supplies 3, so the data ends one byte short.
    data.align(4).zeros(12).zeros(8).u32(1).text(u"Button").text(u"").u16(4).bytes({1, 2, 3});
    const auto dialog = parse_dialog_template(data.get());
    ASSERT_FALSE(dialog);
    EXPECT_EQ(dialog.error(), "dialog item 1 of 1: truncated");
}

}  // namespace
