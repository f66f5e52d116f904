// The desktop in a real window on a private X server: pixel for pixel the headless screenshot of
// the same boot, shown until the window is closed, and how the run ends when the window goes.
#include "desktop_panels.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using desktop_testing::DesktopCase;
using testing_support::HostPanel;
using testing_support::RunningPanel;

// The window's run waits for events, not for time; this only ends a run that hangs.
constexpr auto PATIENCE = std::chrono::seconds(10);

class DesktopWindow : public testing_support::XServerTest {
protected:
    // Until the condition holds, or the program has ended, or it looks hung.
    template <class Condition>
    bool poll(RunningPanel& running, Condition holds) {
        return testing_support::wait_until(running, holds, PATIENCE);
    }

    void close(const std::string& window) { close_window(window); }

    HostPanel m_panel;
};

class DesktopWindowTest : public DesktopWindow, public testing::WithParamInterface<DesktopCase> {
protected:
    HostPanel m_headless;
};

TEST_P(DesktopWindowTest, ShowsTheHeadlessScreenUntilClosed) {
    const DesktopCase& c = GetParam();
    desktop_testing::furnish(m_headless, c);
    const auto screenshot = m_headless.folder() / "desktop.png";
    const auto reference = m_headless.boot({"--screenshot", screenshot.string()});
    ASSERT_EQ(reference.status, 0) << reference.err;
    platform::gdi::RgbImage expected;
    ASSERT_EQ(platform::gdi::read_png(screenshot, expected), "");

    desktop_testing::furnish(m_panel, c);
    RunningPanel running = m_panel.start({"--display", "window"});
    ASSERT_TRUE(poll(running, [&] {
        return !testing_support::events_named(running.trace(), "desktop").empty();
    })) << running.finish(PATIENCE).err;
    const std::string window = window_named("Vantrel panel");
    ASSERT_FALSE(window.empty());
    std::string mismatch = "nothing grabbed";
    poll(running, [&] {
        std::string error;
        const auto shown = testing_support::grab_window(window, error);
        mismatch = shown ? testing_support::differences(*shown, expected) : error;
        return mismatch.empty();
    });
    EXPECT_EQ(mismatch, "");
    EXPECT_TRUE(running.running()) << "the run ended with the launcher";

    ASSERT_NO_FATAL_FAILURE(close(window));
    const auto run = running.finish(PATIENCE);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing_support::last_line(run.out), "switched off: the window was closed");
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[run.trace.size() - 2]["event"], "power_off");
    EXPECT_EQ(run.trace.back()["event"], "exit");
    EXPECT_EQ(run.events("desktop"), reference.events("desktop"));
}

INSTANTIATE_TEST_SUITE_P(ShortcutSets, DesktopWindowTest,
                         testing::ValuesIn(desktop_testing::desktop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel waits for its host program with the window open; closing it ends the program.
TEST_F(DesktopWindow, ClosingTheWindowEndsTheHostProgramWaitedFor) {
    desktop_testing::furnish(m_panel, desktop_testing::desktop_case("none"));
    m_panel.write_profile("[shell]\nrun_host_programs = true\n");
    const auto pid_file = m_panel.folder() / "pid";
    m_panel.add_file("Flash Disk/Run/Run1/Panel.exe",
                     "#!/bin/sh\necho $$ > '" + pid_file.string() + ".new'\nmv '" +
                         pid_file.string() + ".new' '" + pid_file.string() + "'\nsleep 30\n");
    std::filesystem::permissions(m_panel.root() / "Flash Disk/Run/Run1/Panel.exe",
                                 std::filesystem::perms::owner_all);

    RunningPanel running = m_panel.start({"--display", "window"});
    ASSERT_TRUE(poll(running, [&] { return std::filesystem::exists(pid_file); }))
        << running.finish(PATIENCE).err;
    const std::string window = window_named("Vantrel panel");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(running.running());
    ASSERT_NO_FATAL_FAILURE(close(window));
    const auto run = running.finish(PATIENCE);

    EXPECT_EQ(run.status, 0) << run.err;
    const auto ends = run.events("host_program_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["ended_by_panel"], true);
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the program outlived the panel";
}

// However the window goes, the run ends with its summary, whose last line says how.
enum class WindowEnd {
    closed,        // as a window manager's close button asks
    killed,        // its client killed from outside (xdotool windowkill, as xkill does)
    server_ended,  // the X server itself goes
    signal,        // the program is asked to stop
};

struct WindowEndCase {
    const char* name;
    WindowEnd end;
    int status;
    std::string last_line;
};
void PrintTo(const WindowEndCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowEndTest : public DesktopWindow, public testing::WithParamInterface<WindowEndCase> {};

TEST_P(WindowEndTest, EndsTheRunWithItsSummary) {
    const WindowEndCase& c = GetParam();
    desktop_testing::furnish(m_panel, desktop_testing::desktop_case("a_few"));
    // A server of its own, so that the others' tests keep theirs.
    std::optional<testing_support::XServer> own_server;
    testing_support::ProcessSetup setup;
    if (c.end == WindowEnd::server_ended) {
        own_server.emplace();
        ASSERT_EQ(own_server->error(), "");
        setup.environment = {"DISPLAY=" + own_server->display()};
    }
    RunningPanel running = m_panel.start({"--display", "window"}, setup);
    ASSERT_TRUE(poll(running, [&] {
        return !testing_support::events_named(running.trace(), "desktop").empty();
    })) << running.finish(PATIENCE).err;

    switch (c.end) {
        case WindowEnd::closed:
            ASSERT_NO_FATAL_FAILURE(close(window_named("Vantrel panel")));
            break;
        case WindowEnd::killed:
            xdotool({"windowkill", window_named("Vantrel panel")});
            break;
        case WindowEnd::server_ended:
            own_server.reset();
            break;
        case WindowEnd::signal:
            ASSERT_TRUE(running.signal(SIGTERM));
            break;
    }
    const auto run = running.finish(PATIENCE);

    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(testing_support::last_line(run.out), c.last_line) << run.out << run.err;
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_EQ(run.trace[run.trace.size() - 2]["event"], "power_off");
    EXPECT_EQ(run.trace.back()["event"], "exit");
}

const WindowEndCase window_end_cases[] = {
    {"closed", WindowEnd::closed, 0, "switched off: the window was closed"},
    {"killed_from_outside", WindowEnd::killed, 0,
     "switched off: the window was lost with its connection to the X server"},
    {"server_ended", WindowEnd::server_ended, 0,
     "switched off: the window was lost with its connection to the X server"},
    {"terminated", WindowEnd::signal, 128 + SIGTERM,
     "stopped: by SIGTERM, so the run ends with status 143"},
};

INSTANTIATE_TEST_SUITE_P(Ends, WindowEndTest, testing::ValuesIn(window_end_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
