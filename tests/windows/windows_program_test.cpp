// The launcher built for Windows (build-windows/Vantrel.exe), run under Wine on a copy of the
// default panel's storage: the device part answers from the panel's profile and writes the
// panel's own trace events, which these tests read back.
#include "support/host_panel.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using testing_support::HostPanel;
using testing_support::ProcessResult;

// Wine's first start of a prefix takes some 20 s; a run of the launcher a few.
constexpr std::chrono::seconds prefix_patience(180);
constexpr std::chrono::seconds run_patience(60);

const fs::path windows_program = VANTREL_WINDOWS_PROGRAM;
const fs::path wine_prefix = VANTREL_WINE_PREFIX;

// A Windows path of the drive that holds the host's root.
std::string on_host_drive(const fs::path& path) {
    std::string windows = "Z:" + path.string();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Held while the shared prefix is made or its drives are changed: the tests run side by side.
class PrefixLock {
public:
    PrefixLock()
        : m_descriptor(::open((wine_prefix.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644)) {
        if (m_descriptor >= 0) ::flock(m_descriptor, LOCK_EX);
    }
    ~PrefixLock() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    PrefixLock(const PrefixLock&) = delete;
    PrefixLock& operator=(const PrefixLock&) = delete;

private:
    int m_descriptor;
};

// No memory cap: Wine reserves much of the address space at its start, and the launcher's input
// is the small bundled panel.
testing_support::ProcessSetup under_wine(std::vector<std::string> environment) {
    testing_support::ProcessSetup setup;
    setup.environment = std::move(environment);
    return setup;
}

std::vector<std::string> wine_environment(const std::string& display) {
    // No offer to install Wine's .NET or HTML engines, which would wait for an answer.
    return {"WINEPREFIX=" + wine_prefix.string(), "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY=" + display};
}

// The panel's "\" as a drive of its own, so that the launcher's rooted paths resolve into it.
class PanelDrive {
public:
    explicit PanelDrive(const fs::path& root) {
        PrefixLock lock;
        for (char letter = 'd'; letter <= 'y'; ++letter) {
            const fs::path drive = wine_prefix / "dosdevices" / (std::string(1, letter) + ":");
            std::error_code error;
            // A drive a killed run left, its folder gone, is taken again.
            if (fs::is_symlink(drive, error) && !fs::exists(drive, error)) fs::remove(drive, error);
            if (fs::exists(fs::symlink_status(drive, error))) continue;
            fs::create_directory_symlink(root, drive, error);
            if (!error) {
                m_drive = drive;
                return;
            }
        }
    }
    ~PanelDrive() {
        std::error_code ignored;
        if (!m_drive.empty()) fs::remove(m_drive, ignored);
    }
    PanelDrive(const PanelDrive&) = delete;
    PanelDrive& operator=(const PanelDrive&) = delete;

    bool made() const { return !m_drive.empty(); }

private:
    fs::path m_drive;
};

std::vector<std::string> names_of(const std::vector<json>& trace) {
    std::vector<std::string> names;
    for (const json& event : trace) names.push_back(event.value("event", ""));
    return names;
}

std::vector<json> read_trace(const fs::path& file) {
    return testing_support::json_lines(testing_support::read_host_file(file));
}

class WindowsProgram : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::optional<fs::path> wine = testing_support::find_program("wine");
        if (!wine || !fs::exists(windows_program)) return;
        s_server.emplace();
        if (!s_server->error().empty()) return;
        PrefixLock lock;
        const fs::path ready = wine_prefix / "vantrel-ready";
        if (fs::exists(ready)) return;
        // A prefix whose making was cut short is made again from nothing.
        std::error_code ignored;
        fs::remove_all(wine_prefix, ignored);
        ChildProcess boot({wine->string(), "wineboot", "-i"},
                          under_wine(wine_environment(s_server->display())));
        s_prefix_made = boot.finish(prefix_patience);
        if (s_prefix_made.status == 0)
            std::ofstream(ready) << "made by the Windows program's tests\n";
    }

    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        if (!testing_support::find_program("wine")) GTEST_SKIP() << "wine is not installed";
        if (!fs::exists(windows_program))
            GTEST_SKIP() << windows_program << " was not built: MinGW-w64 is not installed";
        if (!s_server || !s_server->error().empty())
            GTEST_SKIP() << "no X server for Wine: "
                         << (s_server ? s_server->error() : "Xvfb missing");
        ASSERT_TRUE(fs::exists(wine_prefix / "vantrel-ready"))
            << "wineboot ended with " << s_prefix_made.status << ": " << s_prefix_made.err;
        fs::copy(fs::path(VANTREL_SOURCE_DIR) / "panels/default/fs", panel.root(),
                 fs::copy_options::recursive);
    }

    // The panel's profile as the runner describes it to the device part.
    void describe_device(const std::string& lines) {
        std::ofstream(panel.folder() / "device.txt", std::ios::binary) << lines;
    }

    // Starts the launcher with its current folder at the panel's root, on a drive of its own.
    ChildProcess start(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec wine \"$@\"",
                                            panel.root().string(), windows_program.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = wine_environment(s_server->display());
        environment.push_back("VANTREL_TRACE=" + on_host_drive(panel.trace_file()));
        environment.push_back("VANTREL_DEVICE=" + on_host_drive(panel.folder() / "device.txt"));
        return ChildProcess(command, under_wine(environment));
    }

    // Waits until the trace holds an event of that name; the trace then.
    std::vector<json> wait_for_event(ChildProcess& launcher, const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + run_patience;
        std::vector<json> trace = read_trace(panel.trace_file());
        while (testing_support::events_named(trace, name).empty() && launcher.running() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            trace = read_trace(panel.trace_file());
        }
        return trace;
    }

    void tap(int x, int y) {
        std::string error;
        ASSERT_TRUE(testing_support::run_program(
            {"env", "DISPLAY=" + s_server->display(), "xdotool", "mousemove", std::to_string(x),
             std::to_string(y), "click", "1"},
            error))
            << error;
    }

    HostPanel panel;
    static inline std::optional<testing_support::XServer> s_server;
    static inline ProcessResult s_prefix_made{0, "", ""};
};

TEST_F(WindowsProgram, ABootOfTheDefaultPanelStartsItsProgramAndEnds) {
    PanelDrive drive(panel.root());
    ASSERT_TRUE(drive.made()) << "no free drive letter in " << wine_prefix;
    ChildProcess launcher = start();
    const ProcessResult ended = launcher.finish(run_patience);
    ASSERT_EQ(ended.status, 0) << ended.err;

    const std::vector<json> trace = read_trace(panel.trace_file());
    const std::vector<std::string> expected = {
        "open", "ioctl", "open", "ioctl", "write_file", "move",          "search", "copy",
        "copy", "copy",  "copy", "copy",  "search",     "shell_execute", "exit"};
    ASSERT_EQ(names_of(trace), expected);
    EXPECT_EQ(trace[0], json::parse(R"({"event":"open","device":"ICF1:","ok":true})"));
    EXPECT_EQ(trace[1], json::parse(R"({"event":"ioctl","device":"ICF1:","code":1,"ok":true})"));
    EXPECT_EQ(trace[3], json::parse(R"({"event":"ioctl","device":"ICF1:","code":4352,"ok":true})"));
    // Its own shortcut, written beside and moved into its place.
    EXPECT_EQ(
        trace[4],
        json::parse(
            R"({"event":"write_file","path":"Flash Disk\\SHORTCUT\\~vantrel0.tmp","bytes":38,"ok":true})"));
    EXPECT_EQ(trace[5]["to"], "Flash Disk\\SHORTCUT\\Vantrel.lnk");
    EXPECT_EQ(
        trace[6],
        json::parse(R"({"event":"search","pattern":"Flash Disk\\SHORTCUT\\*.lnk","found":true})"));
    EXPECT_EQ(
        trace[12],
        json::parse(R"({"event":"search","pattern":"\\Flash Disk\\Run\\Run1\\*.*","found":true})"));
    // Recorded and not run: the program is the panel's.
    EXPECT_EQ(trace[13],
              json::parse(R"({"event":"shell_execute","file":"\\Flash Disk\\Run\\Run1\\Panel.exe",
        "parameters":null,"directory":null,"verb":null,"show":1,"mask":64,"ok":true,"host_started":false})"));
    EXPECT_EQ(trace[14], json::parse(R"({"event":"exit","code":0})"));
    // The shell's text shortcut, in the panel's code page, with the terminator it was converted
    // with.
    EXPECT_EQ(panel.read("Flash Disk/SHORTCUT/Vantrel.lnk"),
              std::string("34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV", 38));
}

// A driver's refusal, as the profile asks for it, and what the launcher does then.
struct Refusal {
    const char* name;
    const char* device_lines;
    unsigned refused_code;
    bool program_started;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RefusedBoot : public WindowsProgram, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedBoot, TheDriverRefusesAsTheProfileSays) {
    describe_device(GetParam().device_lines);
    PanelDrive drive(panel.root());
    ASSERT_TRUE(drive.made()) << "no free drive letter in " << wine_prefix;
    ChildProcess launcher = start();
    const ProcessResult ended = launcher.finish(run_patience);
    ASSERT_EQ(ended.status, 0) << ended.err;

    const std::vector<json> trace = read_trace(panel.trace_file());
    const auto ioctls = testing_support::events_named(trace, "ioctl");
    const auto refused = std::find_if(ioctls.begin(), ioctls.end(),
                                      [](const json& event) { return !event["ok"].get<bool>(); });
    ASSERT_NE(refused, ioctls.end()) << names_of(trace).size() << " events, none refused";
    EXPECT_EQ((*refused)["code"], GetParam().refused_code);
    EXPECT_EQ(testing_support::events_named(trace, "shell_execute").size(),
              GetParam().program_started ? 1u : 0u);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), json::parse(R"({"event":"exit","code":0})"));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, RefusedBoot,
    testing::Values(
        // Without its start mode the launcher ends at once.
        Refusal{"start_mode", "icf.refuse_start_mode=1\n", 1, false},
        // Without the identity the panel is another variant's, and boots as one.
        Refusal{"identity", "# the runner's description\r\nicf.refuse_identity=1\r\n", 0x1100,
                true}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The setup dialog's Reboot, by the way the panel's variant restarts.
struct Restart {
    const char* name;
    const char* device_lines;
    std::vector<std::string> last_events;
};

void PrintTo(const Restart& restart, std::ostream* out) {
    *out << restart.name;
}

class SetupReboot : public WindowsProgram, public testing::WithParamInterface<Restart> {};

TEST_P(SetupReboot, TheRestartEndsTheProgramWithItsEvent) {
    describe_device(GetParam().device_lines);
    PanelDrive drive(panel.root());
    ASSERT_TRUE(drive.made()) << "no free drive letter in " << wine_prefix;
    ChildProcess launcher = start({"-DEV"});
    const std::vector<json> shown = wait_for_event(launcher, "window");
    const auto windows = testing_support::events_named(shown, "window");
    ASSERT_FALSE(windows.empty()) << "the setup dialog was not shown";
    EXPECT_EQ(windows[0]["title"], "[ZEB] Vantrel Ver1.0");
    // The Reboot button, in the dialog's lower right.
    tap(windows[0]["x"].get<int>() + 290, windows[0]["y"].get<int>() + 139);
    const ProcessResult ended = launcher.finish(run_patience);
    EXPECT_EQ(ended.status, 3) << ended.err;

    const std::vector<std::string> names = names_of(read_trace(panel.trace_file()));
    const std::vector<std::string>& last = GetParam().last_events;
    ASSERT_GE(names.size(), last.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(last.size()), names.end()),
              last);
    const std::vector<json> trace = read_trace(panel.trace_file());
    const auto commands = testing_support::events_named(trace, "command");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0],
              json::parse(R"({"event":"command","id":1004,"notification":0,"control":"Reboot"})"));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SetupReboot,
    testing::Values(
        // The mapped word written with 1 restarts the board at once.
        Restart{
            "reset_driver", "", {"command", "open", "ioctl", "open", "ioctl", "ioctl", "reset"}},
        // Another variant's panel restarts through its power manager.
        Restart{"power_manager",
                "icf.refuse_identity=1\n",
                {"command", "open", "ioctl", "power_state", "reset"}},
        // A word the driver left unmapped is a page the program may not touch.
        Restart{"unmapped_word",
                "htm.leave_word_unmapped=1\n",
                {"command", "open", "ioctl", "open", "ioctl", "ioctl", "fault"}}),
    [](const testing::TestParamInfo<Restart>& info) { return std::string(info.param.name); });

}  // namespace
