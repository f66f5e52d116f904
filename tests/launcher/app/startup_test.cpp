// The launcher's start-up decision: which path a boot takes for each driver answer and
// command line.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "platform/kernel/handle_table.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

enum class Identity { match, other, refused };

enum class Path {
    error_box,       // "Cannot Load ICF1:" and nothing else
    nothing,         // no message, nothing done
    setup_untested,  // setup dialog, own shortcut not tested
    setup_tested,    // own shortcut tested, then the setup dialog
    automatic,       // own shortcut tested, desktop copy, launch
};

struct StartupCase {
    const char* name;
    bool config_present;
    bool refuse_start_mode;
    std::uint32_t start_mode;
    Identity identity;
    std::u16string command_line;
    Path path;
};

platform::Profile profile_for(const StartupCase& c) {
    platform::Profile profile = platform::default_profile();
    profile.icf.present = c.config_present;
    profile.icf.refuse_start_mode = c.refuse_start_mode;
    profile.icf.start_mode = c.start_mode;
    profile.icf.refuse_identity = c.identity == Identity::refused;
    if (c.identity == Identity::other)
        profile.icf.identity = "00000000-0000-0000-0000-000000000000";
    return profile;
}

class StartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, TakesThePathOfTheDecisionTable) {
    const StartupCase& c = GetParam();
    testing_support::PanelTest panel(profile_for(c));
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             "17#\"\\Windows\\tool.exe\"");
    panel.storage().add_folder(u"\\Windows\\Desktop");
    panel.storage().add_file(u"\\Windows\\explorer.exe");
    panel.storage().add_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe");

    std::u16string command_line = c.command_line;
    theApp.m_lpCmdLine = command_line.data();
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);

    const bool box = !panel.events("message_box").empty();
    const bool dialog = !panel.events("dialog").empty();
    const bool launched = !panel.events("shell_execute").empty();
    const bool copied = !panel.events("copy").empty();
    const bool own_shortcut = panel.storage().attributes(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk") !=
                              INVALID_FILE_ATTRIBUTES;

    EXPECT_EQ(box, c.path == Path::error_box);
    EXPECT_EQ(dialog, c.path == Path::setup_untested || c.path == Path::setup_tested);
    EXPECT_EQ(launched, c.path == Path::automatic);
    EXPECT_EQ(copied, c.path == Path::automatic);
    EXPECT_EQ(own_shortcut, c.path == Path::setup_tested || c.path == Path::automatic);
    if (launched) {
        EXPECT_EQ(panel.events("shell_execute").front()["file"],
                  "\\Flash Disk\\Run\\Run1\\Panel.exe");
    }
    if (box) {
        const auto event = panel.events("message_box").front();
        EXPECT_EQ(event["text"], "Cannot Load ICF1:");
        EXPECT_EQ(event["caption"], "InfoConfig");
        EXPECT_EQ(event["type"], MB_OK);
    }
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

const StartupCase startup_cases[] = {
    {"no_driver", false, false, 0, Identity::match, u"", Path::error_box},
    {"no_driver_with_switch", false, false, 0, Identity::match, u"-DEV", Path::error_box},
    {"start_mode_refused", true, true, 0, Identity::match, u"", Path::nothing},
    {"start_mode_refused_with_switch", true, true, 1, Identity::match, u"-DEV", Path::nothing},
    {"switch", true, false, 0, Identity::match, u"-DEV", Path::setup_untested},
    {"switch_and_setup_mode", true, false, 1, Identity::match, u"-DEV", Path::setup_untested},
    {"setup_mode", true, false, 1, Identity::match, u"", Path::setup_tested},
    {"other_setup_mode_other_panel", true, false, 4, Identity::other, u"", Path::setup_tested},
    {"other_setup_mode_refused_identity", true, false, 4, Identity::refused, u"",
     Path::setup_tested},
    {"other_setup_mode_matching_panel", true, false, 4, Identity::match, u"", Path::automatic},
    {"setup_mode_other_panel", true, false, 1, Identity::other, u"", Path::setup_tested},
    {"normal_boot", true, false, 0, Identity::match, u"", Path::automatic},
    {"normal_boot_other_panel", true, false, 0, Identity::other, u"", Path::automatic},
    {"unknown_mode", true, false, 7, Identity::match, u"", Path::automatic},
    {"largest_mode", true, false, 0xFFFFFFFF, Identity::match, u"", Path::automatic},
    {"switch_lower_case", true, false, 0, Identity::match, u"-dev", Path::automatic},
    {"switch_after_space", true, false, 0, Identity::match, u" -DEV", Path::automatic},
    {"switch_before_space", true, false, 0, Identity::match, u"-DEV ", Path::automatic},
    {"switch_after_text", true, false, 0, Identity::match, u"x -DEV", Path::automatic},
    {"switch_before_text", true, false, 0, Identity::match, u"-DEVICE", Path::automatic},
};

INSTANTIATE_TEST_SUITE_P(Startup, StartupTest, ::testing::ValuesIn(startup_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, MissingDriverWithSwitchShowsOnlyTheErrorBox) {
    platform::Profile profile = platform::default_profile();
    profile.icf.present = false;
    testing_support::PanelTest panel(profile);

    EXPECT_EQ(AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u"-DEV"), SW_SHOWNORMAL), 0);

    ASSERT_EQ(panel.events("message_box").size(), 1u);
    EXPECT_TRUE(panel.events("dialog").empty());
    EXPECT_TRUE(panel.events("search").empty());
}

TEST(Startup, AsksForTheStartModeThroughTheReturnedBytesAndThenTheIdentity) {
    testing_support::PanelTest panel;
    AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u""), SW_SHOWNORMAL);

    const auto ioctls = panel.events("ioctl");
    ASSERT_GE(ioctls.size(), 2u);
    EXPECT_EQ(ioctls[0]["code"], 0x1);
    EXPECT_EQ(ioctls[1]["code"], 0x1100);
    EXPECT_EQ(panel.events("open").size(), 2u);
}

TEST(Startup, OwnShortcutThatIsAFolderIsWrittenAgainAndStartupGoesOn) {
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk");
    panel.storage().add_file(u"\\Windows\\explorer.exe");

    AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u""), SW_SHOWNORMAL);

    EXPECT_EQ(panel.storage().attributes(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk"),
              FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_EQ(panel.events("shell_execute").size(), 1u);
    EXPECT_EQ(panel.events("shell_execute").front()["file"], "explorer.exe");
}

TEST(Startup, ExistingOwnShortcutIsLeftAsItIs) {
    testing_support::PanelTest panel;
    panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk", FILE_ATTRIBUTE_ARCHIVE,
                             "anything");

    AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u""), SW_SHOWNORMAL);

    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk"), "anything");
}

class OwnShortcutTest : public ::testing::TestWithParam<bool> {};

// An empty own shortcut is what a first write cut short leaves: it counts as missing.
TEST_P(OwnShortcutTest, MissingOrEmptyIsWrittenWithTheSetupSwitch) {
    testing_support::PanelTest panel;
    panel.storage().add_folder(u"\\Flash Disk");
    if (GetParam()) panel.storage().add_file(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk");

    AfxWinMain(NULL, NULL, const_cast<LPTSTR>(u""), SW_SHOWNORMAL);

    EXPECT_EQ(panel.file_text(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk"),
              std::string("34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0", 38));
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, OwnShortcutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "empty" : "missing"; });

}  // namespace
