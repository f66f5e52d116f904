// The real program booting panels in host folders: files left on disk, the trace, the exit.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testing_support::HostPanel;
using namespace std::string_literals;

constexpr std::chrono::seconds patience{60};

class BootTest : public ::testing::Test {
protected:
    BootTest() {
        panel.add_file("Flash Disk/Run/Run1/Panel.exe");
        panel.add_file("Flash Disk/SHORTCUT/Calc.lnk", "19#\"\\Windows\\calc.exe\"\0"s);
        panel.add_file("Flash Disk/SHORTCUT/Notes.lnk", "20#\"\\Windows\\notes.exe\"\0"s);
        panel.add_folder("Windows/Desktop");
        panel.add_file("Windows/explorer.exe");
    }

    HostPanel panel;
};

TEST_F(BootTest, AutomaticLaunchCopiesShortcutsWritesItsOwnAndStartsTheProgram) {
    const auto run = panel.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(panel.read("Windows/Desktop/Calc.lnk"), "19#\"\\Windows\\calc.exe\"\0"s);
    EXPECT_EQ(panel.read("Windows/Desktop/Notes.lnk"), "20#\"\\Windows\\notes.exe\"\0"s);
    EXPECT_EQ(panel.read("Flash Disk/SHORTCUT/Vantrel.lnk"),
              "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s);
    // The own shortcut is written before the copy, so it reaches the desktop as well.
    EXPECT_TRUE(panel.exists("Windows/Desktop/Vantrel.lnk"));

    const auto launches = run.events("shell_execute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0]["file"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    EXPECT_EQ(launches[0]["ok"], true);

    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["event"], "boot");
    EXPECT_EQ(run.trace.back(), (nlohmann::json{{"event", "exit"}, {"code", 0}}));
    EXPECT_NE(run.out.find("automatic launch"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3 copied to Windows\\Desktop"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\Flash Disk\\Run\\Run1\\Panel.exe"), std::string::npos) << run.out;
}

TEST_F(BootTest, EventsComeInTheOrderTheyHappened) {
    const auto run = panel.boot();

    std::vector<std::string> order;
    for (const auto& event : run.trace) {
        const std::string name = event["event"];
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    const std::vector<std::string> expected = {"boot",   "open",          "ioctl",  "open",
                                               "ioctl",  "write_file",    "search", "copy",
                                               "search", "shell_execute", "exit"};
    std::vector<std::string> seen;
    for (const auto& name : order) {
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            seen.push_back(name);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(BootTest, SetupSwitchTakesTheSetupPathWithoutTouchingShortcuts) {
    const auto run = panel.boot({"--", "-DEV"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
    EXPECT_FALSE(panel.exists("Windows/Desktop/Calc.lnk"));
    EXPECT_TRUE(run.events("shell_execute").empty());
    EXPECT_NE(run.out.find("mode: setup"), std::string::npos) << run.out;
}

TEST_F(BootTest, SwitchWithATrailingSpaceIsNoSwitch) {
    const auto run = panel.boot({"--", "-DEV "});

    EXPECT_EQ(run.trace.front()["command_line"], "-DEV ");
    EXPECT_EQ(run.events("shell_execute").size(), 1u);
}

TEST_F(BootTest, MissingConfigurationDriverShowsItsBoxAndEnds) {
    panel.write_profile("[icf]\npresent = false\n");

    const auto run = panel.boot({"--", "-DEV"});

    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.events("message_box").size(), 1u);
    EXPECT_EQ(run.events("message_box")[0], (nlohmann::json{{"event", "message_box"},
                                                            {"text", "Cannot Load ICF1:"},
                                                            {"caption", "InfoConfig"},
                                                            {"type", 0}}));
    EXPECT_NE(run.out.find("Cannot Load ICF1:"), std::string::npos);
    EXPECT_TRUE(run.events("search").empty());
    EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
}

TEST_F(BootTest, KoreanPanelCopiesToItsKoreanDesktop) {
    std::filesystem::remove(panel.root() / "Windows/Desktop");
    panel.add_folder("Windows/바탕 화면");
    panel.write_profile("code_page = 949\n");

    const auto run = panel.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(panel.read("Windows/바탕 화면/Calc.lnk"), "19#\"\\Windows\\calc.exe\"\0"s);
}

TEST_F(BootTest, ProgramsOnTheHostStartOnlyWhenTheProfileAllowsIt) {
    const auto marker = panel.folder() / "started";
    panel.add_file("Flash Disk/Run/Run1/Panel.exe", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    chmod((panel.root() / "Flash Disk/Run/Run1/Panel.exe").c_str(), 0755);

    panel.boot();
    EXPECT_FALSE(std::filesystem::exists(marker));

    panel.write_profile("[shell]\nrun_host_programs = true\n");
    panel.boot();
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) usleep(10'000);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

struct BadRunCase {
    const char* name;
    std::string profile;
    std::vector<std::string> arguments;
    std::vector<std::string> message_parts;
};

class BadRunTest : public ::testing::TestWithParam<BadRunCase> {};

TEST_P(BadRunTest, EndsWithStatusTwoAndSaysWhatIsWrong) {
    const BadRunCase& c = GetParam();
    HostPanel panel;
    panel.write_profile(c.profile);

    const auto run = panel.boot(c.arguments);

    EXPECT_EQ(run.status, 2);
    for (const auto& part : c.message_parts)
        EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    EXPECT_FALSE(panel.exists("Flash Disk"));
}

const BadRunCase bad_run_cases[] = {
    {"wrong_type", "[icf]\nstart_mode = \"one\"\n", {}, {"icf.start_mode", "line 2"}},
    {"unknown_key", "code_pag = 949\n", {}, {"code_pag", "line 1"}},
    {"unsupported_code_page", "code_page = 12345\n", {}, {"code_page"}},
    {"syntax", "[icf\n", {}, {"line 1"}},
    {"missing_root", "root = \"nowhere\"\n", {}, {"nowhere"}},
    {"unknown_option", "", {"--frobnicate"}, {"--frobnicate"}},
    {"stray_argument", "", {"-DEV"}, {"-DEV"}},
};

INSTANTIATE_TEST_SUITE_P(BadRuns, BadRunTest, ::testing::ValuesIn(bad_run_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Help, DescribesTheOptions) {
    for (const char* help : {"--help", "-h"}) {
        const auto result = testing_support::run_process({VANTREL_BINARY, help}, {}, patience);
        EXPECT_EQ(result.status, 0) << help;
        for (const char* option : {"--panel", "--trace", "--version", "--"}) {
            EXPECT_NE(result.out.find(option), std::string::npos) << help << ": " << option;
        }
    }
}

TEST(Version, IsTheBuildsAndHeadsTheSummary) {
    const auto version = testing_support::run_process({VANTREL_BINARY, "--version"}, {}, patience);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantrel " VANTREL_VERSION "\n");

    HostPanel panel;
    const auto run = panel.boot();
    EXPECT_TRUE(run.out.starts_with("vantrel " VANTREL_VERSION ", panel " +
                                    panel.profile().string() + "\n"))
        << run.out;
}

// The trace on standard output: everything there is JSON Lines, and what a person reads (the
// summary, a message box) goes to standard error.
TEST_F(BootTest, TraceOnStandardOutputKeepsTheSummaryOutOfIt) {
    panel.write_profile("[icf]\npresent = false\n");

    const auto run =
        testing_support::run_process({VANTREL_BINARY, "--panel", panel.profile().string(),
                                      "--display", "headless", "--trace", "-", "--", "-DEV"},
                                     {}, patience);

    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.out.ends_with("\n")) << run.out;
    const auto trace = testing_support::json_lines(run.out);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["event"], "boot");
    EXPECT_EQ(testing_support::events_named(trace, "message_box").size(), 1u);
    EXPECT_EQ(trace.back(), (nlohmann::json{{"event", "exit"}, {"code", 0}}));
    EXPECT_NE(run.err.find("[InfoConfig] Cannot Load ICF1:\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\nmode: none"), std::string::npos) << run.err;
}

}  // namespace
