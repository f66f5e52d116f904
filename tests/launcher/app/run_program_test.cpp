// Finding the panel's program in the launch folders and handing it to the shell.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "platform/clock/clock.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "support/faults.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

const char16_t flash_folder[] = u"\\Flash Disk\\Run\\Run1\\";
const char16_t sd_folder[] = u"\\SD Card\\Run\\Run1\\";
const char flash_pattern[] = "\\Flash Disk\\Run\\Run1\\*.*";
const char sd_pattern[] = "\\SD Card\\Run\\Run1\\*.*";

class LaunchTest : public ::testing::Test {
protected:
    LaunchTest() { panel.storage().add_file(u"\\Windows\\explorer.exe"); }

    void boot() {
        std::u16string command_line;
        AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
    }
    std::string started() {
        const auto launches = panel.events("shell_execute");
        EXPECT_EQ(launches.size(), 1u);
        return launches.empty() ? std::string{} : launches.front()["file"].get<std::string>();
    }
    int searches_of(const char* pattern) {
        int count = 0;
        for (const auto& event : panel.events("search")) count += event["pattern"] == pattern;
        return count;
    }

    testing_support::PanelTest panel;
};

struct EntryCase {
    const char* name;
    std::u16string file;
    DWORD attributes;
    bool suitable;
};

class LaunchEntryTest : public LaunchTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LaunchEntryTest, StartsOnlyAnArchiveOnlyEntryWhoseNameEndsInExe) {
    const EntryCase& c = GetParam();
    if (c.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        panel.storage().add_folder(flash_folder + c.file, c.attributes);
    } else {
        panel.storage().add_file(flash_folder + c.file, c.attributes);
    }

    boot();

    if (c.suitable) {
        EXPECT_EQ(started(), "\\Flash Disk\\Run\\Run1\\" + platform::text::to_utf8(c.file));
        EXPECT_EQ(searches_of(sd_pattern), 0);
    } else {
        EXPECT_EQ(started(), "explorer.exe");
        EXPECT_EQ(searches_of(sd_pattern), 11);
    }
}

const EntryCase entry_cases[] = {
    {"upper_case_extension", u"Panel.EXE", 0x20, true},
    {"mixed_case_extension", u"app.Exe", 0x20, true},
    {"no_dot", u"runexe", 0x20, true},
    {"read_only", u"app.exe", 0x21, false},
    {"hidden", u"app.exe", 0x22, false},
    {"system", u"app.exe", 0x24, false},
    {"normal", u"app.exe", 0x80, false},
    {"no_attribute", u"app.exe", 0x00, false},
    {"folder", u"tools.exe", 0x10, false},
    {"archived_folder", u"tools.exe", 0x30, false},
    {"backup", u"app.exe.bak", 0x20, false},
    {"two_characters", u"ab", 0x20, false},
    {"only_the_ending", u"exe", 0x20, true},
    {"percent_in_name", u"100%s.exe", 0x20, true},
};

INSTANTIATE_TEST_SUITE_P(Entries, LaunchEntryTest, ::testing::ValuesIn(entry_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsExeName, LooksOnlyAtTheLastThreeCharacters) {
    testing_support::PanelTest panel;
    const std::pair<const char16_t*, BOOL> cases[] = {
        {u"APP.EXE", TRUE}, {u"app.Exe", TRUE}, {u"runexe", TRUE}, {u"exe", TRUE},
        {u"xe", FALSE},     {u"", FALSE},       {u"a.ex", FALSE},  {u"a.exe ", FALSE},
        {u"ÉXE", FALSE},    {u"a.EXe", TRUE},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(theApp.IsExeName(name), expected) << platform::text::to_utf8(name);
    }
}

TEST_F(LaunchTest, FirstSuitableEntryInEnumerationOrderWins) {
    panel.storage().add_file(std::u16string(flash_folder) + u"second.exe", 0x21);
    panel.storage().add_file(std::u16string(flash_folder) + u"zeta.exe");
    panel.storage().add_file(std::u16string(flash_folder) + u"alpha.exe");

    boot();

    EXPECT_EQ(started(), "\\Flash Disk\\Run\\Run1\\zeta.exe");
}

TEST_F(LaunchTest, NoCardMeansElevenSearchesTenPausesThenTheShell) {
    boot();

    EXPECT_EQ(searches_of(flash_pattern), 1);
    EXPECT_EQ(searches_of(sd_pattern), 11);
    const auto sleeps = panel.events("sleep");
    ASSERT_EQ(sleeps.size(), 10u);
    for (const auto& sleep : sleeps) EXPECT_EQ(sleep["ms"], 3);

    const auto launch = panel.events("shell_execute").at(0);
    EXPECT_EQ(launch["file"], "explorer.exe");
    EXPECT_TRUE(launch["parameters"].is_null());
    EXPECT_TRUE(launch["verb"].is_null());
    EXPECT_EQ(launch["show"], SW_SHOWNORMAL);
    EXPECT_EQ(launch["mask"], SEE_MASK_NOCLOSEPROCESS);
}

TEST_F(LaunchTest, ProgramOnTheCardIsFoundAtTheFirstLookAndAgainAtTheLast) {
    panel.storage().add_file(std::u16string(sd_folder) + u"card.exe");

    boot();

    EXPECT_EQ(searches_of(sd_pattern), 2);
    EXPECT_TRUE(panel.events("sleep").empty());
    EXPECT_EQ(started(), "\\SD Card\\Run\\Run1\\card.exe");
}

TEST_F(LaunchTest, ProgramArrivingOnTheCardDuringThePausesEndsTheRetry) {
    panel.panel().clock().on_sleep([&](unsigned sleep_number) {
        if (sleep_number == 3) panel.storage().add_file(std::u16string(sd_folder) + u"late.exe");
    });

    boot();

    EXPECT_EQ(panel.events("sleep").size(), 3u);
    EXPECT_EQ(searches_of(sd_pattern), 5);
    EXPECT_EQ(started(), "\\SD Card\\Run\\Run1\\late.exe");
}

TEST_F(LaunchTest, LaunchRequestCarriesOnlyThePath) {
    panel.storage().add_file(std::u16string(flash_folder) + u"Panel.exe");

    boot();

    const auto& requests = panel.panel().shell().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, u"\\Flash Disk\\Run\\Run1\\Panel.exe");
    EXPECT_FALSE(requests[0].parameters);
    EXPECT_FALSE(requests[0].verb);
    EXPECT_FALSE(requests[0].directory);
    EXPECT_EQ(requests[0].window, nullptr);
    EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(requests[0].mask, static_cast<DWORD>(SEE_MASK_NOCLOSEPROCESS));
}

// The launch path holds 99 characters: 21 before the name on the flash disk, 18 on the card.
struct LongNameCase {
    const char* name;
    const char16_t* folder;
    std::size_t name_length;
    bool fits;
};

class LongNameTest : public LaunchTest, public ::testing::WithParamInterface<LongNameCase> {};

// Measured before it is formatted: the checked formatter would end the launcher on it.
TEST_P(LongNameTest, PathThatDoesNotFitIsPassedOverForTheNextEntry) {
    const LongNameCase& c = GetParam();
    const std::u16string long_name = std::u16string(c.name_length - 4, u'p') + u".exe";
    panel.storage().add_file(c.folder + long_name);
    panel.storage().add_file(std::u16string(c.folder) + u"short.exe");

    ASSERT_FALSE(testing_support::fault_of([this] { boot(); }));

    const std::string folder = platform::text::to_utf8(c.folder);
    EXPECT_EQ(started(), folder + platform::text::to_utf8(c.fits ? long_name : u"short.exe"));
}

const LongNameCase long_name_cases[] = {
    {"flash_fits", flash_folder, 78, true},
    {"flash_too_long", flash_folder, 79, false},
    {"card_fits", sd_folder, 81, true},
    {"card_too_long", sd_folder, 82, false},
    {"flash_far_too_long", flash_folder, 250, false},
};

INSTANTIATE_TEST_SUITE_P(LongNames, LongNameTest, ::testing::ValuesIn(long_name_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, FindRunProgramLeavesThePathAsItWasWhenNothingIsFound) {
    TCHAR szPath[LAUNCH_PATH_LENGTH] = u"unchanged";
    panel.storage().add_file(std::u16string(flash_folder) + std::u16string(90, u'x') + u".exe");

    EXPECT_FALSE(theApp.FindRunProgram(u"\\Flash Disk\\Run\\Run1\\*.*",
                                       u"\\Flash Disk\\Run\\Run1\\%s", szPath));
    EXPECT_EQ(std::u16string(szPath), u"unchanged");
    EXPECT_FALSE(theApp.FindRunProgram(u"\\Missing\\*.*", u"\\Missing\\%s", szPath));
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

}  // namespace
