// Shortcut files: the writer's bytes, the existence test and the desktop copy.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "launch/Shortcut.h"
#include "platform/text/utf.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct ShortcutCase {
    const char* name;
    std::u16string target;
    int mode;
    std::u16string shortcut;
    std::string bytes;
};

class ShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutTest, WritesTheCountTheQuotedCommandAndAZeroByte) {
    const ShortcutCase& c = GetParam();
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");

    EXPECT_TRUE(WriteShortcutFile(c.target.c_str(), c.mode));
    EXPECT_EQ(panel.file_text(c.shortcut), c.bytes);
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

const ShortcutCase shortcut_cases[] = {
    {"dialog_example", u"\\Flash Disk\\Run\\Run1\\app.exe", 0, u"Flash Disk\\SHORTCUT\\app.lnk",
     "\x33\x30\x23\x22\x5C\x46\x6C\x61\x73\x68\x20\x44\x69\x73\x6B\x5C\x52\x75\x6E\x5C\x52\x75"
     "\x6E\x31\x5C\x61\x70\x70\x2E\x65\x78\x65\x22\x00"s},
    {"own_shortcut_example", u"\\Flash Disk\\Run\\Vantrel.exe", 1,
     u"Flash Disk\\SHORTCUT\\Vantrel.lnk",
     "\x33\x34\x23\x22\x5C\x46\x6C\x61\x73\x68\x20\x44\x69\x73\x6B\x5C\x52\x75\x6E\x5C\x56\x61"
     "\x6E\x74\x72\x65\x6C\x2E\x65\x78\x65\x22\x20\x2D\x44\x45\x56\x00"s},
    {"no_backslash", u"app.exe", 0, u"\\Flash Disk\\SHORTCUT\\app.lnk", "9#\"app.exe\"\0"s},
    {"any_mode_but_one_is_plain", u"app.exe", 7, u"\\Flash Disk\\SHORTCUT\\app.lnk",
     "9#\"app.exe\"\0"s},
    {"upper_case_extension_kept", u"\\Flash Disk\\Tools\\Setup.EXE", 0,
     u"\\Flash Disk\\SHORTCUT\\Setup.EXE", "29#\"\\Flash Disk\\Tools\\Setup.EXE\"\0"s},
    {"forward_slash_separates_the_name", u"\\Run/tools/app.exe", 0,
     u"\\Flash Disk\\SHORTCUT\\app.lnk", "20#\"\\Run/tools/app.exe\"\0"s},
    {"every_extension_replaced", u"\\a.exe.exe", 0, u"\\Flash Disk\\SHORTCUT\\a.lnk.lnk",
     "12#\"\\a.exe.exe\"\0"s},
    {"percent_copied_as_it_is", u"\\Run\\100%s %d.exe", 0, u"\\Flash Disk\\SHORTCUT\\100%s %d.lnk",
     "19#\"\\Run\\100%s %d.exe\"\0"s},
    {"latin_letters_in_the_code_page", u"\\Run\\Café.exe", 0, u"\\Flash Disk\\SHORTCUT\\Café.lnk",
     "15#\"\\Run\\Caf\xE9.exe\"\0"s},
    {"count_of_two_hundred_fifty_one", u"\\" + std::u16string(244, u'a') + u".exe", 0,
     u"\\Flash Disk\\SHORTCUT\\" + std::u16string(244, u'a') + u".lnk",
     "251#\"\\" + std::string(244, 'a') + ".exe\"\0"s},
};

INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTest, ::testing::ValuesIn(shortcut_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shortcut, KoreanTargetIsWrittenInTheKoreanCodePage) {
    platform::Profile profile = platform::default_profile();
    profile.code_page = 949;
    testing_support::PanelTest panel(profile);
    panel.storage().add_folder(u"\\Flash Disk");

    EXPECT_TRUE(WriteShortcutFile(u"\\바탕.exe", 0));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\바탕.lnk"),
              "9#\"\\\xB9\xD9\xC5\xC1.exe\"\0"s);
}

TEST(Shortcut, RewritingReplacesTheWholeFile) {
    testing_support::PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             std::string(100, 'x'));

    EXPECT_TRUE(WriteShortcutFile(u"app.exe", 0));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "9#\"app.exe\"\0"s);
}

TEST(Shortcut, CreatesTheShortcutFolderButNotTheFlashDisk) {
    testing_support::PanelTest panel;
    EXPECT_FALSE(WriteShortcutFile(u"\\Flash Disk\\Run\\app.exe", 0));
    EXPECT_EQ(panel.panel().storage().attributes(u"\\Flash Disk"), INVALID_FILE_ATTRIBUTES);

    panel.storage().add_folder(u"\\Flash Disk");
    EXPECT_TRUE(WriteShortcutFile(u"\\Flash Disk\\Run\\app.exe", 0));
    EXPECT_EQ(panel.panel().storage().attributes(u"\\Flash Disk\\SHORTCUT"),
              FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Shortcut, ShortcutPathThatIsAFolderFails) {
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk\\SHORTCUT\\app.lnk");

    EXPECT_FALSE(WriteShortcutFile(u"app.exe", 0));
    EXPECT_EQ(panel.panel().storage().attributes(u"\\Flash Disk\\SHORTCUT\\app.lnk"),
              FILE_ATTRIBUTE_DIRECTORY);
}

// A shortcut that cannot be written right must not replace the one already there.
struct RefusedCase {
    const char* name;
    unsigned code_page;
    std::u16string target;
};

class RefusedShortcutTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedShortcutTest, FailsAndKeepsTheExistingShortcut) {
    const RefusedCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    profile.code_page = c.code_page;
    testing_support::PanelTest panel(profile);
    const std::u16string name = c.target.substr(c.target.rfind(u'\\') + 1);
    const std::u16string shortcut =
        u"\\Flash Disk\\SHORTCUT\\" + name.substr(0, name.size() - 4) + u".lnk";
    panel.storage().add_file(shortcut, FILE_ATTRIBUTE_ARCHIVE, "previous");

    EXPECT_FALSE(WriteShortcutFile(c.target.c_str(), 0));
    EXPECT_EQ(panel.file_text(shortcut), "previous");
}

const RefusedCase refused_cases[] = {
    {"text_of_256_bytes", 1252, u"\\" + std::u16string(245, u'a') + u".exe"},
    {"korean_in_the_western_code_page", 1252, u"\\Run\\바탕.exe"},
    {"letter_missing_from_the_korean_code_page", 949, u"\\Run\\ก.exe"},
    {"double_byte_text_too_long", 949, u"\\" + std::u16string(124, u'바') + u".exe"},
    // A tag character has no form in either code page; dropped, the shortcut would name calc.exe.
    {"tag_character_in_the_western_code_page", 1252, u"\\Windows\\calc\U000E0041.exe"},
    {"tag_character_in_the_korean_code_page", 949, u"\\Windows\\calc\U000E0041.exe"},
    {"last_tag_character", 1252, u"\\Windows\\calc\U000E007F.exe"},
};

INSTANTIATE_TEST_SUITE_P(Refused, RefusedShortcutTest, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A target in the shortcut folder whose name the ".exe" rule keeps: the shortcut would take the
// place of the file it names.
class SelfShortcutTest : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(SelfShortcutTest, FailsAndLeavesTheTargetAlone) {
    testing_support::PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Tool.EXE", FILE_ATTRIBUTE_ARCHIVE,
                             "program");
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             "shortcut");

    EXPECT_FALSE(WriteShortcutFile(GetParam(), 0));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\Tool.EXE"), "program");
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "shortcut");
    EXPECT_EQ(panel.storage().list(u"\\Flash Disk\\SHORTCUT")->size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SelfShortcutTest,
    ::testing::Values(u"\\Flash Disk\\SHORTCUT\\Tool.EXE", u"Flash Disk\\SHORTCUT\\Tool.EXE",
                      u"\\flash disk\\shortcut\\TOOL.EXE", u"\\Flash Disk\\SHORTCUT\\app.lnk",
                      u"\\Flash Disk\\Run\\..\\SHORTCUT\\Tool.EXE",
                      u"\\Flash Disk\\\\SHORTCUT\\Tool.EXE", u"\\Flash Disk\\SHORTCUT\\.\\Tool.EXE",
                      u"/Flash Disk/SHORTCUT/Tool.EXE", u"\\Flash Disk/SHORTCUT\\Tool.EXE",
                      u"\\..\\Flash Disk\\SHORTCUT\\Tool.EXE\\"));

// The flash disk is a volume, where no file is replaced in one step: the old shortcut goes and
// the new one, written whole beside it, is moved into its place.
TEST(Shortcut, ReplacingAShortcutOnTheFlashDiskMovesTheWholeNewOneIn) {
    testing_support::PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             "previous and longer than the new one");

    EXPECT_TRUE(WriteShortcutFile(u"app.exe", 0));
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "9#\"app.exe\"\0"s);
    EXPECT_EQ(panel.storage().list(u"\\Flash Disk\\SHORTCUT")->size(), 1u);
    for (const auto& replace : panel.events("replace")) EXPECT_FALSE(replace["ok"]);
    const auto moves = panel.events("move");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.front()["to"], "Flash Disk\\SHORTCUT\\app.lnk");
    EXPECT_TRUE(moves.front()["ok"]);
}

// Names of the writer's own files taken by something else: the writer tries another name, and
// leaves what stands there as it was.
class TakenNameTest : public ::testing::TestWithParam<bool> {};

TEST_P(TakenNameTest, IsLeftAloneAndTheShortcutIsWritten) {
    const bool folder = GetParam();
    testing_support::PanelTest panel;
    const std::u16string taken = u"\\Flash Disk\\SHORTCUT\\~vantrel0.tmp";
    if (folder) {
        panel.storage().add_folder(taken);
    } else {
        panel.storage().add_file(taken, FILE_ATTRIBUTE_ARCHIVE, "a user's notes");
    }
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "old");

    EXPECT_TRUE(WriteShortcutFile(u"app.exe", 0));
    EXPECT_TRUE(WriteShortcutFile(u"\\Flash Disk\\Run\\Vantrel.exe", 1));

    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\app.lnk"), "9#\"app.exe\"\0"s);
    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk"),
              "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s);
    if (folder) {
        EXPECT_EQ(panel.storage().attributes(taken), FILE_ATTRIBUTE_DIRECTORY);
    } else {
        EXPECT_EQ(panel.file_text(taken), "a user's notes");
    }
    EXPECT_EQ(panel.storage().list(u"\\Flash Disk\\SHORTCUT")->size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Taken, TakenNameTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "folder" : "file"; });

TEST(FileExists, TrueForAnyFileFalseForFoldersAndMissingPaths) {
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Folder");
    const std::pair<const char16_t*, DWORD> files[] = {
        {u"\\Folder\\archive.exe", 0x20},   {u"\\Folder\\plain.exe", 0x00},
        {u"\\Folder\\read only.exe", 0x01}, {u"\\Folder\\normal.exe", 0x80},
        {u"\\Folder\\system.exe", 0x27},
    };
    for (const auto& [path, attributes] : files) {
        panel.storage().add_file(path, attributes);
        EXPECT_TRUE(theApp.FileExists(path)) << platform::text::to_utf8(path);
    }
    EXPECT_TRUE(theApp.FileExists(u"folder\\ARCHIVE.EXE"));
    EXPECT_FALSE(theApp.FileExists(u"\\Folder"));
    EXPECT_FALSE(theApp.FileExists(u"\\Folder\\missing.exe"));
    EXPECT_FALSE(theApp.FileExists(u"\\Missing\\missing.exe"));
}

class DesktopCopyTest : public ::testing::Test {
protected:
    DesktopCopyTest() {
        panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\One.lnk", 0x20, "one");
        panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Two.LNK", 0x23, "two");
        panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Setup.EXE", 0x20, "setup");
        panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\notes.lnk.txt", 0x20, "notes");
    }
    std::optional<std::string> text(std::u16string_view path) { return panel.file_text(path); }

    testing_support::PanelTest panel;
};

TEST_F(DesktopCopyTest, CopiesEveryShortcutToTheDesktop) {
    panel.storage().add_folder(u"\\Windows\\Desktop");
    panel.storage().add_file(u"\\Windows\\Desktop\\One.lnk", 0x20, "old copy");

    theApp.CopyShortcutsToDesktop();

    EXPECT_EQ(text(u"\\Windows\\Desktop\\One.lnk"), "one");
    EXPECT_EQ(text(u"\\Windows\\Desktop\\Two.LNK"), "two");
    EXPECT_EQ(panel.panel().storage().attributes(u"\\Windows\\Desktop\\Two.LNK"), 0x23u);
    EXPECT_EQ(text(u"\\Windows\\Desktop\\Setup.EXE"), std::nullopt);
    EXPECT_EQ(text(u"\\Windows\\Desktop\\notes.lnk.txt"), std::nullopt);

    const auto copies = panel.events("copy");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]["from"], "Flash Disk\\SHORTCUT\\One.lnk");
    EXPECT_EQ(copies[0]["to"], "Windows\\Desktop\\One.lnk");
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

TEST_F(DesktopCopyTest, UsesTheKoreanDesktopWhenThereIsNoDesktopFolder) {
    panel.storage().add_folder(u"\\Windows\\바탕 화면");

    theApp.CopyShortcutsToDesktop();

    EXPECT_EQ(text(u"\\Windows\\바탕 화면\\One.lnk"), "one");
    EXPECT_EQ(text(u"\\Windows\\바탕 화면\\Two.LNK"), "two");
}

TEST_F(DesktopCopyTest, DesktopThatIsAFileTakesNoCopies) {
    panel.storage().add_file(u"\\Windows\\Desktop", 0x20, "not a folder");
    panel.storage().add_folder(u"\\Windows\\바탕 화면");

    theApp.CopyShortcutsToDesktop();

    const auto copies = panel.events("copy");
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) EXPECT_FALSE(copy["ok"].get<bool>());
    EXPECT_EQ(text(u"\\Windows\\바탕 화면\\One.lnk"), std::nullopt);
    EXPECT_EQ(text(u"\\Windows\\Desktop"), "not a folder");
}

TEST_F(DesktopCopyTest, NoDesktopAtAllFailsEachCopyAndGoesOn) {
    theApp.CopyShortcutsToDesktop();

    const auto copies = panel.events("copy");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]["to"], "Windows\\바탕 화면\\Two.LNK");
    EXPECT_FALSE(copies[1]["ok"].get<bool>());
}

TEST(DesktopCopy, NoShortcutFolderDoesNothing) {
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Windows\\Desktop");

    theApp.CopyShortcutsToDesktop();

    EXPECT_TRUE(panel.events("copy").empty());
    ASSERT_EQ(panel.events("search").size(), 1u);
    EXPECT_FALSE(panel.events("search")[0]["found"].get<bool>());
}

}  // namespace
