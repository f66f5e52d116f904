// How a headless run of the real program ends when something outside the panel ends it: a
// signal, and what a person does to a stand-in; the script from standard input; a window asked
// for where there is no desktop.
#include "desktop_panels.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::HostPanel;
using testing_support::RunningPanel;
namespace fs = std::filesystem;

// The runs wait for the test, not for time; this only ends a run that hangs.
constexpr auto patience = std::chrono::seconds(10);

std::vector<std::string> event_names(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> names;
    for (const auto& event : trace) names.push_back(event["event"]);
    return names;
}

// A signal stops the run where the panel waits: the panel is switched off, a host program it
// waits for is ended, the summary says so and the status is 128 + the signal.
struct SignalCase {
    const char* name;
    int signal;
    const char* signal_name;
    bool host_program;  // the launcher's program runs on the host, else the desktop is shown
};
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class SignalTest : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalTest, StopsTheRunWithItsSummary) {
    const SignalCase& c = GetParam();
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("a_few"));
    const fs::path pid_file = panel.folder() / "pid";
    if (c.host_program) {
        panel.write_profile("[shell]\nrun_host_programs = true\n");
        panel.add_file("Flash Disk/Run/Run1/Panel.exe",
                       "#!/bin/sh\necho $$ > '" + pid_file.string() + ".new'\nmv '" +
                           pid_file.string() + ".new' '" + pid_file.string() + "'\nsleep 30\n");
        fs::permissions(panel.root() / "Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_all);
    }
    std::ofstream(panel.folder() / "input.txt") << "wait 60000\n";

    RunningPanel running = panel.start({"--input", (panel.folder() / "input.txt").string()});
    const bool waiting = testing_support::wait_until(
        running,
        [&] {
            return c.host_program
                       ? fs::exists(pid_file)
                       : !testing_support::events_named(running.trace(), "desktop").empty();
        },
        patience);
    ASSERT_TRUE(waiting) << running.finish(patience).err;
    ASSERT_TRUE(running.signal(c.signal));
    const auto run = running.finish(patience);

    EXPECT_EQ(run.status, 128 + c.signal) << run.err;
    EXPECT_EQ(testing_support::last_line(run.out), "stopped: by " + std::string(c.signal_name) +
                                                       ", so the run ends with status " +
                                                       std::to_string(128 + c.signal))
        << run.out;
    const std::vector<std::string> names = event_names(run.trace);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.back(), "exit");
    EXPECT_EQ(run.events("power_off").size(), 1u);
    if (!c.host_program) return;
    const auto ends = run.events("host_program_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["ended_by_panel"], true);
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the program outlived the panel";
}

const SignalCase signal_cases[] = {
    {"interrupt_on_the_desktop", SIGINT, "SIGINT", false},
    {"termination_on_the_desktop", SIGTERM, "SIGTERM", false},
    {"hang_up_on_the_desktop", SIGHUP, "SIGHUP", false},
    {"termination_while_a_host_program_runs", SIGTERM, "SIGTERM", true},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::ValuesIn(signal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// `--input -` plays the script from standard input, read to its end before the boot.
struct StandardInputCase {
    const char* name;
    std::string script;
    int status;
    int starts;              // shell starts in the trace: the launcher's, then the desktop's
    std::string diagnostic;  // on standard error
};
void PrintTo(const StandardInputCase& c, std::ostream* out) {
    *out << c.name;
}

class StandardInputTest : public testing::TestWithParam<StandardInputCase> {};

TEST_P(StandardInputTest, PlaysTheScriptOrNamesItsLine) {
    const StandardInputCase& c = GetParam();
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("a_few"));
    panel.add_file("Windows/calc.exe");
    const fs::path input = panel.folder() / "stdin.txt";
    std::ofstream(input) << c.script;

    testing_support::ProcessSetup setup;
    setup.input = input;
    const auto run = panel.boot({"--input", "-"}, setup);

    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.events("shell_execute").size(), static_cast<std::size_t>(c.starts));
    EXPECT_NE(run.err.find(c.diagnostic), std::string::npos) << run.err;
}

// The first icon's cell is the top left one, at 4, 4 and 76 x 72.
const StandardInputCase standard_input_cases[] = {
    {"double_tap_opens_the_first_icon", "tap 42 40\ntap 42 40\n", 0, 2, ""},
    {"bad_line_is_named_by_its_number", "tap 42 40\ntap 42\n", 2, 0,
     "--input: standard input:2: expected \"tap X Y\""},
};

INSTANTIATE_TEST_SUITE_P(Scripts, StandardInputTest, testing::ValuesIn(standard_input_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One run tries the launcher's program, then a shortcut of the desktop: Escape ends the first
// stand-in, the close box the second, and the desktop is back after each.
TEST(StandInRun, EscapeAndTheCloseBoxBringBackTheDesktop) {
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("a_few"));
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    panel.add_file("Windows/calc.exe");
    const fs::path script = panel.folder() / "input.txt";
    // The close box lies at the top right, 8 pixels in, 28 wide.
    std::ofstream(script) << "key escape\ntap 42 40\ntap 42 40\ntap 778 22\n";

    const auto run = panel.boot({"--input", script.string()});

    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const std::string& name : event_names(run.trace))
        if (name == "shell_execute" || !names.empty()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"shell_execute", "window", "program_end", "search",
                                               "window", "desktop", "shell_execute", "window",
                                               "program_end", "power_off", "exit"}));
    EXPECT_EQ(run.events("program_end"),
              (std::vector<nlohmann::json>{
                  {{"event", "program_end"},
                   {"file", "\\Flash Disk\\Run\\Run1\\Panel.exe"},
                   {"by", "escape"}},
                  {{"event", "program_end"}, {"file", "\\Windows\\calc.exe"}, {"by", "close_box"}},
              }));
}

// Without a desktop the window cannot open: the run says which variables it looked at, before it
// prints or changes anything.
TEST(WindowWithoutDesktop, NamesTheUnsetVariables) {
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("a_few"));

    testing_support::ProcessSetup setup;
    setup.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
    const auto run = panel.boot({"--display", "window"}, setup);

    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--display window: DISPLAY (or WAYLAND_DISPLAY) is unset"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.trace.empty());
    EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
}

}  // namespace
