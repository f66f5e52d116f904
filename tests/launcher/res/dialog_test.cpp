#include "platform/resources/dialog_template.h"

#include "launcher_resources.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::resources::DialogItem;
using platform::resources::parse_dialog_template;
namespace resource_type = platform::resources::resource_type;
using res_test::english_us;
using res_test::launcher_module;
using res_test::only_resource;

// The program's code knows the controls by these names.
static_assert(IDD_VANTREL_DIALOG == 102);
static_assert(IDC_CREATE_SHORTCUT == 1000 && IDC_FILE_SELECT == 1001 && IDC_PATH == 1002 &&
              IDC_EXIT == 1003 && IDC_REBOOT == 1004 && IDC_VERSION == 1005);

struct ExpectedItem {
    DWORD id;
    std::u16string class_name;
    std::u16string title;
    DWORD style;
    short x, y, cx, cy;
};

TEST(LauncherDialog, IsTheOnlyDialogAndItIsUsEnglish) {
    int dialogs = 0;
    for (const auto& resource : launcher_module().resources())
        if (resource.type.matches(resource_type::dialog)) ++dialogs;
    EXPECT_EQ(dialogs, 1);
    const auto* dialog = only_resource(resource_type::dialog, IDD_VANTREL_DIALOG);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->language, english_us);
}

TEST(LauncherDialog, HasTheTemplatesStyleSizeAndFont) {
    const auto data = launcher_module().find(resource_type::dialog, IDD_VANTREL_DIALOG, english_us);
    ASSERT_TRUE(data);
    const auto dialog = parse_dialog_template(*data);
    ASSERT_TRUE(dialog) << dialog.error();
    EXPECT_TRUE(dialog->extended);
    // WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_CENTER | DS_SETFONT, nothing added.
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
    EXPECT_EQ(dialog->font->face, u"???");
    EXPECT_EQ(dialog->font->weight, 0);
    EXPECT_FALSE(dialog->font->italic);
}

TEST(LauncherDialog, HasTheSixControlsInOrder) {
    const auto data = launcher_module().find(resource_type::dialog, IDD_VANTREL_DIALOG, english_us);
    ASSERT_TRUE(data);
    const auto dialog = parse_dialog_template(*data);
    ASSERT_TRUE(dialog) << dialog.error();
    const std::vector<ExpectedItem> expected = {
        {1000, u"Button", u"Create Shortcut ", 0x5001000B, 7, 86, 97, 32},
        {1001, u"Button", u"File Select", 0x5001000B, 212, 50, 44, 32},
        {1002, u"Static", u"-", 0x50020000, 7, 55, 138, 14},
        {1003, u"Button", u"EXIT", 0x5001000B, 175, 0, 31, 18},
        {1004, u"Button", u"Reboot", 0x5001000B, 105, 86, 94, 32},
        {1005, u"Static", u"Ver 1.0", 0x50020000, 77, 3, 42, 12},
    };
    ASSERT_EQ(dialog->items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DialogItem& item = dialog->items[i];
        const ExpectedItem& want = expected[i];
        SCOPED_TRACE("item " + std::to_string(i) + ", id " + std::to_string(want.id));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.class_name, want.class_name);
        EXPECT_EQ(item.title, want.title);
        EXPECT_FALSE(item.title_id);
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.ex_style, 0u);
        EXPECT_EQ(item.help_id, 0u);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        EXPECT_TRUE(item.creation_data.empty());
    }
}

}  // namespace
