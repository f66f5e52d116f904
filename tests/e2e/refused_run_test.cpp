// Runs the program refuses: input it will not take (status 2) and outputs it cannot write
// (status 1), found before the launcher changes anything on the panel's storage but for the
// summary, which comes after. The input may never end, so every run is bounded in time and
// memory.
#include "support/host_panel.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using testing_support::HostPanel;
using testing_support::ProcessResult;
using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr std::chrono::seconds patience{60};
constexpr std::size_t memory_cap = std::size_t{1} << 30;

// build/vantrel on these arguments alone, headless, behind the prefix (a program that execs it);
// stdout_file takes its standard output.
ProcessResult run_vantrel(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& prefix = {},
                          std::optional<fs::path> stdout_file = std::nullopt) {
    std::vector<std::string> command = prefix;
    command.insert(command.end(), {VANTREL_BINARY, "--display", "headless"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::run_process(
        command, {.environment = {}, .memory_cap = memory_cap, .output = std::move(stdout_file)},
        patience);
}

void write_file(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// A file that reads as a gigabyte of zeros and takes no room.
std::string sparse_file(const HostPanel& panel, const std::string& name) {
    const fs::path file = panel.folder() / name;
    write_file(file, "");
    fs::resize_file(file, std::uintmax_t{1} << 30);
    return file.string();
}

// A panel that, booted, would write its own shortcut and copy one to the desktop.
class PanelFixture {
protected:
    PanelFixture() {
        panel.add_file("Flash Disk/Run/Run1/Panel.exe");
        panel.add_file("Flash Disk/SHORTCUT/Calc.lnk", "19#\"\\Windows\\calc.exe\"\0"s);
        panel.add_folder("Windows/Desktop");
    }

    void expect_storage_untouched() const {
        EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
        EXPECT_TRUE(fs::is_empty(panel.root() / "Windows/Desktop"));
    }

    HostPanel panel;
};

struct RefusedRun {
    const char* name;
    // Sets up what the run needs and returns its arguments.
    std::vector<std::string> (*arguments)(HostPanel& panel);
    int status;
    std::vector<std::string> message_parts;
};

class RefusedRunTest : public PanelFixture, public testing::TestWithParam<RefusedRun> {};

TEST_P(RefusedRunTest, EndsWithItsStatusAndMessageAndLeavesThePanelAlone) {
    const RefusedRun& c = GetParam();

    const ProcessResult run = run_vantrel(c.arguments(panel));

    EXPECT_EQ(run.status, c.status) << run.err;
    for (const auto& part : c.message_parts)
        EXPECT_NE(run.err.find(part), std::string::npos)
            << "missing \"" << part << "\" in " << run.err;
    expect_storage_untouched();
}

std::vector<std::string> with_profile(const HostPanel& panel, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--panel", panel.profile().string()});
    return arguments;
}

const RefusedRun refused_runs[] = {
    {"EndlessDeviceAsProfile",
     [](HostPanel&) -> std::vector<std::string> {
         return {"--panel", "/dev/zero"};
     },
     2,
     {"--panel", "/dev/zero", "a character device", "1 MiB"}},
    {"EndlessDeviceAsScript",
     [](HostPanel& panel) {
         return with_profile(panel, {"--input", "/dev/zero"});
     },
     2,
     {"--input", "/dev/zero", "a character device", "16 MiB"}},
    {"HugeProfile",
     [](HostPanel& panel) -> std::vector<std::string> {
         return {"--panel", sparse_file(panel, "huge.toml")};
     },
     2,
     {"--panel", "huge.toml", "larger than 1 MiB"}},
    {"HugeScript",
     [](HostPanel& panel) {
         return with_profile(panel, {"--input", sparse_file(panel, "huge.txt")});
     },
     2,
     {"--input", "huge.txt", "larger than 16 MiB"}},
    {"HugeScriptLine",
     [](HostPanel& panel) {
         write_file(panel.folder() / "long.txt", "tap 1 1\ntext " + std::string(10'000'000, 'a'));
         return with_profile(panel, {"--input", (panel.folder() / "long.txt").string()});
     },
     2,
     {"long.txt:2: the line is longer than 64 KiB"}},
    {"FolderAsScript",
     [](HostPanel& panel) {
         fs::create_directory(panel.folder() / "scripts");
         return with_profile(panel, {"--input", (panel.folder() / "scripts").string()});
     },
     2,
     {"--input", "scripts", "a folder"}},
    {"FifoAsScript",
     [](HostPanel& panel) {
         const fs::path fifo = panel.folder() / "play.fifo";
         mkfifo(fifo.c_str(), 0600);
         return with_profile(panel, {"--input", fifo.string()});
     },
     2,
     {"--input", "play.fifo", "a FIFO"}},
    {"EscapedNulInRoot",
     [](HostPanel& panel) {
         panel.write_profile("code_page = 1252\nroot = \"fs\\u0000x\"\n");
         return with_profile(panel, {});
     },
     2,
     {"root must be", "control characters", "(line 2)"}},
    {"LiteralNulInRoot",
     [](HostPanel& panel) {
         panel.write_profile("root = \"fs\0x\"\n"s);
         return with_profile(panel, {});
     },
     2,
     {"panel.toml", "line 1"}},
    {"TraceOnAFullDevice",
     [](HostPanel& panel) {
         return with_profile(panel, {"--trace", "/dev/full"});
     },
     1,
     {"cannot write the trace file /dev/full: No space left on device"}},
    {"TraceInAMissingFolder",
     [](HostPanel& panel) {
         return with_profile(panel, {"--trace", (panel.folder() / "missing/trace.jsonl").string()});
     },
     1,
     {"cannot write the trace file", "missing/trace.jsonl"}},
    {"ScreenshotInAMissingFolder",
     [](HostPanel& panel) {
         return with_profile(panel,
                             {"--screenshot", (panel.folder() / "missing/shot.png").string()});
     },
     1,
     {"cannot write the screenshot", "missing/shot.png", "No such file or directory"}},
    {"ScriptScreenshotInAMissingFolder",
     [](HostPanel& panel) {
         const fs::path script = panel.folder() / "shots.txt";
         write_file(script, "wait 0\nscreenshot " + (panel.folder() / "missing/shot.png").string());
         return with_profile(panel, {"--input", script.string()});
     },
     1,
     {"shots.txt:2: cannot write the screenshot", "missing/shot.png"}},
};

INSTANTIATE_TEST_SUITE_P(Runs, RefusedRunTest, testing::ValuesIn(refused_runs),
                         [](const auto& info) { return std::string(info.param.name); });

class OutputTest : public PanelFixture, public testing::Test {};

TEST_F(OutputTest, SummaryOnAFullDeviceFailsTheRunThatWentThrough) {
    const ProcessResult run = run_vantrel(with_profile(panel, {}), {}, "/dev/full");

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the summary to standard output"), std::string::npos)
        << run.err;
    // The summary comes after the launch, which did its work.
    EXPECT_TRUE(panel.exists("Windows/Desktop/Calc.lnk"));
}

TEST_F(OutputTest, TraceOnAFullStandardOutputStopsTheRunBeforeTheLauncher) {
    const ProcessResult run = run_vantrel(with_profile(panel, {"--trace", "-"}), {}, "/dev/full");

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the trace to standard output: No space left on device"),
              std::string::npos)
        << run.err;
    expect_storage_untouched();
}

struct UnusableRoot {
    const char* name;
    const char* root;           // relative to the profile
    const char* closed_folder;  // made and left without any permission; empty: none
    const char* cause;
};

class UnusableRootTest : public testing::TestWithParam<UnusableRoot> {
protected:
    // Opened again, so that the panel's folder can be removed.
    ~UnusableRootTest() override {
        std::error_code ignored;
        if (*GetParam().closed_folder != '\0')
            fs::permissions(panel.folder() / GetParam().closed_folder, fs::perms::owner_all,
                            ignored);
    }

    HostPanel panel;
};

TEST_P(UnusableRootTest, NamesTheCause) {
    const UnusableRoot& c = GetParam();
    panel.add_file("notafolder");
    std::vector<std::string> prefix;
    if (*c.closed_folder != '\0') {
        fs::create_directories(panel.folder() / c.root);
        fs::permissions(panel.folder() / c.closed_folder, fs::perms::none);
        // Root passes every permission check; without its capability to, it meets them as the
        // folder's owner does.
        if (geteuid() == 0) {
            const auto setpriv = testing_support::find_program("setpriv");
            if (!setpriv) GTEST_SKIP() << "running as root, and setpriv is missing";
            prefix = {setpriv->string(), "--bounding-set", "-dac_override,-dac_read_search",
                      "--inh-caps=-all"};
        }
    }
    panel.write_profile("root = \""s + c.root + "\"\n");

    const ProcessResult run = run_vantrel(with_profile(panel, {}), prefix);

    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot be used: "s + c.cause), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Linux"), std::string::npos) << run.err;
}

const UnusableRoot unusable_roots[] = {
    // The root opens, but nothing in it can be looked up, not even the root by its confinement.
    {"RootWithoutPermissions", "locked", "locked", "Permission denied"},
    // The root cannot be opened at all.
    {"RootInAClosedFolder", "closed/fs", "closed", "Permission denied"},
    {"RootThroughAFile", "fs/notafolder/x", "", "Not a directory"},
};

INSTANTIATE_TEST_SUITE_P(Roots, UnusableRootTest, testing::ValuesIn(unusable_roots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
