// After the launcher the real program goes on with what it started: the desktop of the shortcuts
// it copied, a stand-in for a panel program, or a host program waited for; and for how long.
#include "desktop_panels.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using desktop_testing::Cell;
using desktop_testing::cells_of;
using desktop_testing::DesktopCase;
using desktop_testing::shortcut_to;
using testing_support::HostPanel;
using namespace std::string_literals;

constexpr int screen_width = 800;
constexpr int work_area_bottom = 480 - 26;

// The names of the trace's events, in order, from the launcher's start on.
std::vector<std::string> events_from_the_start(const HostPanel::Run& run) {
    std::vector<std::string> names;
    for (const auto& event : run.trace) {
        const std::string name = event["event"];
        if (name == "shell_execute" || !names.empty()) names.push_back(name);
    }
    return names;
}

std::vector<std::string> names_of(const std::vector<Cell>& cells) {
    std::vector<std::string> names;
    for (const Cell& cell : cells) names.push_back(cell.name);
    return names;
}

class DesktopLayoutTest : public testing::TestWithParam<DesktopCase> {
protected:
    HostPanel panel;
};

// The icons are those the event names, each drawn in the cell it gives and nothing outside them
// but the desktop's colour.
TEST_P(DesktopLayoutTest, IconsAreDrawnWhereTheDesktopEventSays) {
    const DesktopCase& c = GetParam();
    desktop_testing::furnish(panel, c);
    const auto screenshot = panel.folder() / "desktop.png";

    const auto run = panel.boot({"--screenshot", screenshot.string()});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(events_from_the_start(run),
              (std::vector<std::string>{"shell_execute", "search", "window", "desktop", "power_off",
                                        "exit"}));
    ASSERT_EQ(run.events("desktop").size(), 1u);
    const std::vector<Cell> cells = cells_of(run.events("desktop")[0]);
    EXPECT_EQ(names_of(cells), c.icons);

    platform::gdi::RgbImage image;
    ASSERT_EQ(platform::gdi::read_png(screenshot, image), "");
    const auto pixel = [&image](int x, int y) {
        return image.pixels[static_cast<std::size_t>(y * image.width + x)];
    };
    // No icon reaches the top right corner in these cases.
    const std::uint32_t background = pixel(screen_width - 1, 0);
    for (const Cell& cell : cells) {
        bool picture = false;
        bool name = false;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x)
                (y < cell.y + 36 ? picture : name) |= pixel(x, y) != background;
        EXPECT_TRUE(picture && name) << cell.name << ": picture " << picture << ", name " << name;
    }
    for (int y = 0; y < work_area_bottom; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            bool in_cell = false;
            for (const Cell& cell : cells)
                in_cell = in_cell || (x >= cell.x && x < cell.x + cell.width && y >= cell.y &&
                                      y < cell.y + cell.height);
            if (!in_cell) {
                ASSERT_EQ(pixel(x, y), background)
                    << "drawn outside every cell at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShortcutSets, DesktopLayoutTest,
                         testing::ValuesIn(desktop_testing::desktop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shortcut on the desktop opened by a double tap where the desktop event puts it.
struct OpenCase {
    const char* name;
    bool korean;
    std::string file;  // in the shortcut folder
    std::string bytes;
    std::vector<std::string> programs;  // files the panel holds
    nlohmann::json started;             // the desktop's shell_execute: file and parameters
    std::optional<std::string> box;     // the error box's text, captioned with the name
};

class DesktopOpenTest : public testing::TestWithParam<OpenCase> {
protected:
    // Boots once to see where the icon is, then again to double-tap it.
    HostPanel::Run double_tap(const std::string& icon) {
        const auto located = panel.boot({"--screenshot", (panel.folder() / "locate.png").string()});
        EXPECT_EQ(located.events("desktop").size(), 1u) << located.err;
        std::optional<Cell> found;
        for (const Cell& cell : cells_of(located.events("desktop").at(0)))
            if (cell.name == icon) found = cell;
        EXPECT_TRUE(found) << "no icon named " << icon;
        if (!found) return located;
        const auto script = panel.folder() / "input.txt";
        const std::string tap = "tap " + std::to_string(found->centre_x()) + " " +
                                std::to_string(found->centre_y()) + "\n";
        std::ofstream(script) << tap << tap;
        return panel.boot({"--input", script.string()});
    }

    HostPanel panel;
};

TEST_P(DesktopOpenTest, StartsTheProgramThroughTheShellOrSaysWhyNot) {
    const OpenCase& c = GetParam();
    desktop_testing::furnish(panel, {c.name, c.korean, {{c.file, c.bytes}}, {}});
    for (const std::string& program : c.programs) panel.add_file(program);
    const std::string icon = c.file.substr(0, c.file.size() - 4);

    const auto run = double_tap(icon);

    ASSERT_EQ(run.status, 0) << run.err;
    const auto starts = run.events("shell_execute");
    ASSERT_GE(starts.size(), 1u);
    EXPECT_EQ(starts[0]["file"], "explorer.exe");
    std::vector<nlohmann::json> opened;
    for (std::size_t i = 1; i < starts.size(); ++i)
        opened.push_back({{"file", starts[i]["file"]},
                          {"parameters", starts[i]["parameters"]},
                          {"ok", starts[i]["ok"]}});
    EXPECT_EQ(opened, c.started.is_null() ? std::vector<nlohmann::json>{}
                                          : std::vector<nlohmann::json>{c.started});
    const auto boxes = run.events("message_box");
    const auto windows = run.events("window");
    if (c.box) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["caption"], icon);
        EXPECT_EQ(boxes[0]["text"], *c.box);
    } else {
        EXPECT_TRUE(boxes.empty());
        // The program takes the screen in its stand-in.
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(windows[1]["title"], c.started["file"]);
        EXPECT_EQ(windows[1]["width"], screen_width);
    }
}

const OpenCase open_cases[] = {
    {"with_parameters",
     false,
     "Notes.lnk",
     "36#\"\\Windows\\notes.exe\" /open today.txt"s,
     {"Windows/notes.exe"},
     {{"file", "\\Windows\\notes.exe"}, {"parameters", "/open today.txt"}, {"ok", true}},
     std::nullopt},
    {"quoted_path_with_spaces",
     false,
     "Tool.lnk",
     shortcut_to("\\Flash Disk\\My Tools\\tool.exe"),
     {"Flash Disk/My Tools/tool.exe"},
     {{"file", "\\Flash Disk\\My Tools\\tool.exe"}, {"parameters", nullptr}, {"ok", true}},
     std::nullopt},
    {"code_page_949",
     true,
     "계산기.lnk",
     "18#\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"\0"s,
     {"Windows/계산기.exe"},
     {{"file", "\\Windows\\계산기.exe"}, {"parameters", nullptr}, {"ok", true}},
     std::nullopt},
    {"malformed",
     false,
     "Broken.lnk",
     "\"\\Windows\\calc.exe\"\0"s,
     {"Windows/calc.exe"},
     nullptr,
     "The shortcut does not begin with the length of its command."},
    {"missing_target",
     false,
     "Gone.lnk",
     shortcut_to("\\Windows\\gone.exe"),
     {},
     {{"file", "\\Windows\\gone.exe"}, {"parameters", nullptr}, {"ok", false}},
     "The program \\Windows\\gone.exe cannot be found."},
};

INSTANTIATE_TEST_SUITE_P(Shortcuts, DesktopOpenTest, testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the panel goes on after the launcher, headless: as long as a script plays, once for a
// picture, or not at all; the summary's last line says which.
struct EndCase {
    const char* name;
    // "SCRIPT" stands for a script that double-taps the first icon, "PICTURE" for a PNG file.
    std::vector<std::string> arguments;
    bool panel_program;               // a program in the launch folder, else the shell
    std::vector<std::string> events;  // from the launcher's start on
    std::string last_line;            // of the summary
};

class RunEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(RunEndTest, GoesOnAsLongAsTheModeSays) {
    const EndCase& c = GetParam();
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("a_few"));
    panel.add_file("Windows/calc.exe");
    if (c.panel_program) panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    // The first icon's cell is the top left one, at 4, 4 and 76 x 72.
    const auto script = panel.folder() / "input.txt";
    std::ofstream(script) << "tap 42 40\ntap 42 40\nwait 20\n";
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
        if (argument == "SCRIPT") argument = script.string();
        if (argument == "PICTURE") argument = (panel.folder() / "end.png").string();
    }

    const auto run = panel.boot(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(events_from_the_start(run), c.events);
    EXPECT_EQ(testing_support::last_line(run.out), c.last_line) << run.out;
}

const EndCase end_cases[] = {
    {"plain_headless_boot_ends_with_the_launcher",
     {},
     false,
     {"shell_execute", "exit"},
     "ended: with the launcher"},
    {"screenshot_draws_the_first_frame",
     {"--screenshot", "PICTURE"},
     false,
     {"shell_execute", "search", "window", "desktop", "power_off", "exit"},
     "switched off: the first frame was drawn for the screenshot"},
    {"script_plays_to_its_end",
     {"--input", "SCRIPT"},
     false,
     {"shell_execute", "search", "window", "desktop", "shell_execute", "window", "power_off",
      "exit"},
     "switched off: the input ran out"},
    {"panel_program_stands_in",
     {"--screenshot", "PICTURE"},
     true,
     {"shell_execute", "window", "power_off", "exit"},
     "switched off: the first frame was drawn for the screenshot"},
};

INSTANTIATE_TEST_SUITE_P(Modes, RunEndTest, testing::ValuesIn(end_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// With host programs run, the launcher's program runs on the host and the panel waits for it to
// end while it goes on; at the switch-off it ends the program.
struct HostProgramCase {
    const char* name;
    const char* script;  // nullptr for a plain headless boot
    const char* program;
    std::vector<std::string> events;  // from the launcher's start on
    bool finished;                    // the program got to its last line
    std::string last_line;            // of the summary
};

class HostProgramRunTest : public testing::TestWithParam<HostProgramCase> {};

TEST_P(HostProgramRunTest, ThePanelWaitsForItWhileItGoesOn) {
    const HostProgramCase& c = GetParam();
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("none"));
    panel.write_profile("[shell]\nrun_host_programs = true\n");
    const auto marker = panel.folder() / "finished";
    const auto pid_file = panel.folder() / "pid";
    panel.add_file("Flash Disk/Run/Run1/Panel.exe", "#!/bin/sh\necho $$ > '" + pid_file.string() +
                                                        "'\n" + c.program + "\ntouch '" +
                                                        marker.string() + "'\n");
    std::filesystem::permissions(panel.root() / "Flash Disk/Run/Run1/Panel.exe",
                                 std::filesystem::perms::owner_all);
    std::vector<std::string> arguments;
    if (c.script) {
        std::ofstream(panel.folder() / "input.txt") << c.script;
        arguments = {"--input", (panel.folder() / "input.txt").string()};
    }

    const auto run = panel.boot(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(events_from_the_start(run), c.events);
    EXPECT_EQ(testing_support::last_line(run.out), c.last_line) << run.out;
    if (!c.script) {
        // Not waited for, it may still be about to leave its marker in the panel's folder, which
        // would then outlive the test.
        for (int look = 0; look < 1000 && !std::filesystem::exists(marker); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(std::filesystem::exists(marker));
        return;
    }
    EXPECT_EQ(std::filesystem::exists(marker), c.finished);
    const auto ends = run.events("host_program_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["ended_by_panel"], !c.finished);
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the program outlived the panel";
}

const HostProgramCase host_program_cases[] = {
    {"ends_before_the_script",
     "wait 10000\n",
     "sleep 0.1",
     {"shell_execute", "host_program_end", "exit"},
     true,
     "ended: the launcher's program ended, with status 0"},
    {"still_running_at_the_switch_off",
     "wait 50\n",
     "sleep 30",
     {"shell_execute", "power_off", "host_program_end", "exit"},
     false,
     "switched off: the input ran out"},
    {"not_waited_for_without_a_script",
     nullptr,
     "true",
     {"shell_execute", "exit"},
     true,
     "ended: with the launcher"},
};

INSTANTIATE_TEST_SUITE_P(Programs, HostProgramRunTest, testing::ValuesIn(host_program_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel ignores a broken pipe for its own outputs; a program it starts is not left so.
TEST(HostProgramRun, TheProgramGetsTheHostsDefaultForABrokenPipe) {
    HostPanel panel;
    desktop_testing::furnish(panel, desktop_testing::desktop_case("none"));
    panel.write_profile("[shell]\nrun_host_programs = true\n");
    const auto ignored = panel.folder() / "ignored";
    panel.add_file("Flash Disk/Run/Run1/Panel.exe",
                   "#!/bin/sh\ngrep SigIgn /proc/self/status > '" + ignored.string() + "'\n");
    std::filesystem::permissions(panel.root() / "Flash Disk/Run/Run1/Panel.exe",
                                 std::filesystem::perms::owner_all);
    std::ofstream(panel.folder() / "input.txt") << "wait 10000\n";

    const auto run = panel.boot({"--input", (panel.folder() / "input.txt").string()});

    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream line(testing_support::read_host_file(ignored));
    std::string label;
    std::string mask;
    line >> label >> mask;
    ASSERT_EQ(label, "SigIgn:");
    const unsigned long long signals = std::stoull(mask, nullptr, 16);
    EXPECT_EQ(signals & (1ull << (SIGPIPE - 1)), 0u) << mask;
}

}  // namespace
