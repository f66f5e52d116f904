// Two runs of the program on one panel at once: one boots, the other is refused with status 2
// and a message naming the panel before it boots, and the launcher's own shortcut is always
// whole. Every run is bounded in time, in a process group of its own, and the rounds in number
// and time.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::HostPanel;
using testing_support::ProcessResult;

constexpr std::chrono::seconds patience{60};
constexpr int rounds = 40;
// The rounds stop early past this, on a machine too slow for them all.
constexpr std::chrono::seconds rounds_patience{90};

const std::string OWN_SHORTCUT = "Flash Disk/SHORTCUT/Vantrel.lnk";
const std::string DESKTOP_SHORTCUT = "Windows/Desktop/Vantrel.lnk";

class SharedPanel : public testing::Test {
protected:
    SharedPanel() {
        panel.add_file("Flash Disk/Run/Run1/Panel.exe");
        panel.add_file("Windows/explorer.exe");
        panel.add_folder("Windows/Desktop");
    }

    fs::path trace_of(const std::string& run) const { return panel.folder() / (run + ".jsonl"); }

    // build/vantrel on the panel's root, headless, tracing into a file of its own outside it.
    ChildProcess start(const std::string& run, const std::vector<std::string>& arguments = {}) {
        fs::remove(trace_of(run));
        std::vector<std::string> command = {
            VANTREL_BINARY, "--panel", panel.root().string(), "--display",
            "headless",     "--trace", trace_of(run).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ChildProcess(command);
    }

    // Booted and past the launch, its shortcuts written.
    bool launched(const std::string& run) const {
        const auto trace =
            testing_support::json_lines(testing_support::read_host_file(trace_of(run)));
        return !testing_support::events_named(trace, "shell_execute").empty();
    }

    std::size_t boots_traced(const std::string& run) const {
        const auto trace =
            testing_support::json_lines(testing_support::read_host_file(trace_of(run)));
        return testing_support::events_named(trace, "boot").size();
    }

    // A run refused for the panel in use: status 2, the panel named, and no boot.
    void expect_refused(const ProcessResult& result, const std::string& run,
                        const std::string& at) const {
        EXPECT_EQ(result.status, 2) << at << result.err;
        EXPECT_NE(result.err.find("vantrel: the panel " + panel.root().string() +
                                  " is in use by another run"),
                  std::string::npos)
            << at << result.err;
        EXPECT_EQ(boots_traced(run), 0u) << at;
    }

    HostPanel panel;
};

TEST_F(SharedPanel, OfTwoRunsStartedTogetherOneBootsAndTheOtherIsRefused) {
    ASSERT_EQ(start("alone").finish(patience).status, 0);
    const std::string own = panel.read(OWN_SHORTCUT);
    ASSERT_FALSE(own.empty());
    // A run that boots stays on the panel until the test ends it, so the other, whenever it
    // comes, finds the panel in use.
    const fs::path waiting = panel.folder() / "waiting.txt";
    std::ofstream(waiting) << "wait 600000\n";
    const std::vector<std::string> held = {"--input", waiting.string()};
    const std::string runs[] = {"first", "second"};

    const auto deadline = std::chrono::steady_clock::now() + rounds_patience;
    for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round) {
        const std::string at = "round " + std::to_string(round) + ": ";
        // Each run that boots replaces the shortcut standing there, which the flash disk does in
        // two steps.
        ChildProcess processes[] = {start(runs[0], held), start(runs[1], held)};
        // Until each has ended or is past the launch, its shortcut written.
        const auto settled = [&] {
            for (int run = 0; run < 2; ++run) {
                if (processes[run].running() && !launched(runs[run])) return false;
            }
            return true;
        };
        const auto round_deadline = std::chrono::steady_clock::now() + patience;
        while (!settled() && std::chrono::steady_clock::now() < round_deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const bool booted[] = {launched(runs[0]), launched(runs[1])};
        ASSERT_NE(booted[0], booted[1]) << at << "both runs booted, or neither";
        for (int run = 0; run < 2; ++run) {
            if (booted[run]) {
                EXPECT_TRUE(processes[run].running()) << at;
                processes[run].finish(std::chrono::milliseconds::zero());
            } else {
                expect_refused(processes[run].finish(patience), runs[run], at);
            }
        }
        ASSERT_EQ(panel.read(OWN_SHORTCUT), own) << at;
        ASSERT_EQ(panel.read(DESKTOP_SHORTCUT), own) << at;
    }
}

}  // namespace
