// The setup dialog in the real program, driven by input scripts on the headless screen.
#include "support/host_panel.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

using testing_support::HostPanel;
using namespace std::string_literals;

// Screen points of the dialog's controls on the 800 x 480 screen (the dialog at 160, 140).
const char TAP_EXIT[] = "tap 611 160";
const char TAP_CREATE_SHORTCUT[] = "tap 285 285";
const char TAP_REBOOT[] = "tap 520 285";

class SetupDialogTest : public ::testing::Test {
protected:
    SetupDialogTest() {
        panel.add_file("Windows/explorer.exe");
        panel.add_file("Flash Disk/Run/Run1/Panel.exe");
        panel.add_folder("Windows/Desktop");
    }
    HostPanel::Run play(const std::string& script, std::vector<std::string> arguments = {}) {
        const auto file = panel.folder() / "input.txt";
        std::ofstream(file) << script;
        arguments.insert(arguments.begin(), {"--input", file.string()});
        arguments.insert(arguments.end(), {"--", "-DEV"});
        return panel.boot(arguments);
    }

    HostPanel panel;
};

TEST_F(SetupDialogTest, OpensTopmostAndCentredWithItsTitle) {
    const auto run = play("");

    EXPECT_EQ(run.status, 0) << run.err;
    const auto windows = run.events("window");
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows[0], (nlohmann::json{{"event", "window"},
                                          {"title", "[ZEB] Vantrel Ver1.0"},
                                          {"x", 160},
                                          {"y", 140},
                                          {"width", 480},
                                          {"height", 200},
                                          {"topmost", true}}));
    EXPECT_EQ(run.events("power_off").size(), 1u);
}

TEST_F(SetupDialogTest, ExitEndsTheDialogWithOk) {
    const auto run = play(TAP_EXIT + "\n"s);

    EXPECT_EQ(run.status, 0) << run.err;
    const auto dialogs = run.events("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["result"], 1);
    EXPECT_TRUE(run.events("power_off").empty());
}

TEST_F(SetupDialogTest, CreateShortcutBeforeAnyChoiceDoesNothing) {
    const auto run = play(TAP_CREATE_SHORTCUT + "\n"s + TAP_EXIT + "\n");

    EXPECT_TRUE(run.events("message_box").empty());
    EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/-"));
    EXPECT_EQ(run.events("dialog").at(0)["result"], 1);
}

TEST_F(SetupDialogTest, TracesEachCommandThatReachesTheDialog) {
    const auto run = play(TAP_CREATE_SHORTCUT + "\n"s + TAP_EXIT + "\n");

    std::vector<int> ids;
    std::vector<std::string> controls;
    for (const auto& command : run.events("command")) {
        ids.push_back(command["id"]);
        controls.push_back(command["control"]);
    }
    EXPECT_EQ(ids, (std::vector<int>{1000, 1003}));
    // The controls' texts come from the dialog's template.
    EXPECT_EQ(controls, (std::vector<std::string>{"Create Shortcut ", "EXIT"}));
    EXPECT_NE(run.out.find("commands: 1000 (Create Shortcut) 1003 (EXIT)\n"), std::string::npos)
        << run.out;
}

// The second of two quick taps is a double click: the skinned button's parent hears it as a
// BN_DOUBLECLICKED, twice (the button hands its press and its double click on to the system's
// button), besides the two clicks. The trace holds all four commands with their notification;
// the summary lists the clicks.
TEST_F(SetupDialogTest, DoubleTapIsTracedAsItsNotificationsAndSummedUpAsTwoClicks) {
    const auto run =
        play(TAP_CREATE_SHORTCUT + "\n"s + TAP_CREATE_SHORTCUT + "\n" + TAP_EXIT + "\n");

    std::vector<std::pair<int, int>> commands;
    for (const auto& command : run.events("command"))
        commands.emplace_back(command["id"], command["notification"]);
    const std::vector<std::pair<int, int>> expected = {{1000, BN_CLICKED},
                                                       {1000, BN_DOUBLECLICKED},
                                                       {1000, BN_DOUBLECLICKED},
                                                       {1000, BN_CLICKED},
                                                       {1003, BN_CLICKED}};
    EXPECT_EQ(commands, expected);
    EXPECT_NE(run.out.find("commands: 1000 (Create Shortcut) 1000 (Create Shortcut) 1003 (EXIT)\n"),
              std::string::npos)
        << run.out;
}

// The reset ends the program where it stands: nothing of it runs afterwards, so the trace ends
// with the reset.
TEST_F(SetupDialogTest, RebootOnTheMatchingPanelGoesThroughTheResetDriver) {
    const auto run = play(TAP_REBOOT + "\n"s + TAP_EXIT + "\n");

    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), (nlohmann::json{{"event", "reset"}, {"by", "reset_driver"}}));
    EXPECT_EQ(run.events("reset").size(), 1u);
    EXPECT_TRUE(run.events("dialog").empty());
    EXPECT_EQ(run.events("command").size(), 1u);
    EXPECT_NE(
        run.out.find("mode: setup dialog\ncommands: 1004 (Reboot)\nreset: by the reset driver\n"),
        std::string::npos)
        << run.out;
}

// A board driver that answers the map request but maps nothing: the launcher's write to the
// word is an access violation, which ends the run there, whatever boots were allowed.
TEST_F(SetupDialogTest, AFaultEndsTheRunWithStatusThreeAndSaysSo) {
    panel.write_profile("[htm]\nleave_word_unmapped = true\n");

    const auto run = play(TAP_REBOOT + "\n"s + TAP_EXIT + "\n", {"--boots", "2"});

    EXPECT_EQ(run.status, 3) << run.err;
    ASSERT_FALSE(run.trace.empty());
    const nlohmann::json& last = run.trace.back();
    EXPECT_EQ(last["event"], "fault");
    EXPECT_EQ(last["kind"], "access_violation");
    const std::string detail = last.value("detail", "");
    EXPECT_EQ(detail.rfind("access to 0x", 0), 0u) << detail;
    EXPECT_EQ(run.events("boot").size(), 1u);
    EXPECT_TRUE(run.events("exit").empty());
    EXPECT_TRUE(run.events("dialog").empty());
    EXPECT_NE(run.out.find("the launcher faulted: access violation: " + detail + "\n"),
              std::string::npos)
        << run.out;
}

TEST_F(SetupDialogTest, RebootOnAnotherPanelGoesThroughThePowerManager) {
    panel.write_profile("[icf]\nidentity = \"another panel\"\n");

    const auto run = play(TAP_REBOOT + "\n"s);

    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), (nlohmann::json{{"event", "reset"}, {"by", "power_manager"}}));
    for (const auto& open : run.events("open")) EXPECT_NE(open["device"], "HTM1:");
}

TEST_F(SetupDialogTest, ARefusedResetLeavesTheDialogRunning) {
    panel.write_profile("[htm]\nrefuse_map = true\n");

    const auto run = play(TAP_REBOOT + "\n"s + TAP_EXIT + "\n");

    EXPECT_TRUE(run.events("reset").empty());
    EXPECT_EQ(run.events("dialog").at(0)["result"], 1);
}

// After the reset the panel boots again as at power-on: an empty command line, so the
// automatic launch follows; it ends the run, however many boots were allowed.
TEST_F(SetupDialogTest, BootsAgainAfterTheResetWhenAskedTo) {
    const auto run = play(TAP_REBOOT + "\n"s, {"--boots", "3"});

    EXPECT_EQ(run.status, 0) << run.err;
    const auto boots = run.events("boot");
    ASSERT_EQ(boots.size(), 2u);
    EXPECT_EQ(boots[0]["command_line"], "-DEV");
    EXPECT_EQ(boots[1]["command_line"], "");
    EXPECT_EQ(boots[1]["number"], 2);
    const auto started = run.events("shell_execute");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["file"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    EXPECT_EQ(run.trace.back()["event"], "exit");
    EXPECT_TRUE(panel.exists("Windows/Desktop/Vantrel.lnk"));
    EXPECT_NE(run.out.find("boot 2:\nmode: automatic launch\n"), std::string::npos) << run.out;
}

}  // namespace

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    int x, y;
};

class SetupDialogScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SetupDialogScreenTest, IsCentredAndKeptOnTheScreen) {
    const ScreenCase& c = GetParam();
    HostPanel panel;
    panel.write_profile("[display]\nwidth = " + std::to_string(c.width) +
                        "\nheight = " + std::to_string(c.height) + "\n");

    const auto run = panel.boot({"--", "-DEV"});

    const auto windows = run.events("window");
    ASSERT_FALSE(windows.empty()) << run.err;
    EXPECT_EQ(windows[0]["x"], c.x);
    EXPECT_EQ(windows[0]["y"], c.y);
    EXPECT_EQ(windows[0]["width"], 480);
    EXPECT_EQ(windows[0]["height"], 200);
}

const ScreenCase screen_cases[] = {
    {"default_screen", 800, 480, 160, 140},
    {"screen_of_the_dialogs_size", 480, 200, 0, 0},
    {"smaller_screen", 400, 150, 0, 0},
    {"odd_sizes", 1023, 601, 271, 200},
};

INSTANTIATE_TEST_SUITE_P(Screens, SetupDialogScreenTest, ::testing::ValuesIn(screen_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
