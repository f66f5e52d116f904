// Create Shortcut killed at any point while it replaces a shortcut on the flash disk, where no
// file is replaced in one step: the shortcut is old or new, or absent while its new content lies
// whole in one of the writer's own files; nothing else changes.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

using testing_support::HostPanel;
using namespace std::string_literals;

const std::string SHORTCUTS = "Flash Disk/SHORTCUT/";
const std::string TOOL_SHORTCUT = SHORTCUTS + "Tool.lnk";
const std::string OLD_TOOL = "old shortcut of the tool";
const std::string NEW_TOOL = "31#\"\\Flash Disk\\Run\\Run1\\Tool.exe\"\0"s;
const std::string OWN_SHORTCUT = "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s;

constexpr int WRITES_A_RUN = 40;
constexpr int KILLS = 60;

// The path chosen in the file dialog, then Create Shortcut and its result box, again and again.
std::string script() {
    std::string text = "tap 581 231\n";
    for (int i = 0; i < 5; ++i) text += "key backspace\n";
    text += "text \\Flash Disk\\Run\\Run1\\Tool.exe\nkey return\n";
    for (int i = 0; i < WRITES_A_RUN; ++i) text += "tap 285 285\nkey return\n";
    return text;
}

bool is_writers_own(const std::string& path) {
    return path.starts_with(SHORTCUTS + "~vantrel") && path.ends_with(".tmp");
}

std::size_t writes_traced(const std::filesystem::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string write = "{\"event\":\"write_file\"";
    std::size_t count = 0;
    for (auto at = text.find(write); at != std::string::npos; at = text.find(write, at + 1)) {
        ++count;
    }
    return count;
}

TEST(KilledShortcutWrite, LeavesTheShortcutOldOrNewOrItsNewContentWhole) {
    HostPanel panel;
    panel.add_file("Flash Disk/Run/Run1/Tool.exe");
    panel.add_file(TOOL_SHORTCUT, OLD_TOOL);
    panel.add_file(SHORTCUTS + "Vantrel.lnk", OWN_SHORTCUT);
    panel.add_folder("Windows/Desktop");
    std::ofstream(panel.folder() / "writes.txt") << script();
    const std::vector<std::string> arguments = {"--input", (panel.folder() / "writes.txt").string(),
                                                "--", "-DEV"};
    const auto before = panel.tree();

    std::mt19937 kill_points(11);
    std::uniform_int_distribution<std::size_t> any_write(1, WRITES_A_RUN);
    std::map<std::string, int> outcomes;
    std::vector<std::string> faults;
    for (int kill = 0; kill < KILLS; ++kill) {
        const std::size_t writes = any_write(kill_points);
        auto running = panel.start(arguments);
        while (running.running() && writes_traced(panel.trace_file()) < writes) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        running.finish(std::chrono::milliseconds::zero());

        const auto after = panel.tree();
        const std::string at =
            "kill " + std::to_string(kill) + " after " + std::to_string(writes) + " writes: ";
        bool new_content_kept = false;
        for (const auto& [path, bytes] : after) {
            if (is_writers_own(path)) {
                new_content_kept = new_content_kept || bytes == NEW_TOOL;
            } else if (path != TOOL_SHORTCUT && before.find(path) == before.end()) {
                faults.push_back(at + path + " should not be there");
            }
        }
        for (const auto& [path, bytes] : before) {
            if (path == TOOL_SHORTCUT) continue;
            const auto found = after.find(path);
            if (found == after.end() || found->second != bytes) {
                faults.push_back(at + path + " changed");
            }
        }
        const auto tool = after.find(TOOL_SHORTCUT);
        if (tool == after.end()) {
            ++outcomes[new_content_kept ? "absent, new content kept" : "absent"];
            if (!new_content_kept) faults.push_back(at + TOOL_SHORTCUT + " lost");
        } else if (tool->second == NEW_TOOL) {
            ++outcomes["new"];
        } else if (tool->second == OLD_TOOL) {
            ++outcomes["old"];
        } else {
            ++outcomes["broken"];
            faults.push_back(at + TOOL_SHORTCUT + " holds " + std::to_string(tool->second.size()) +
                             " other bytes");
        }
        // The next run starts from the old shortcut again, with the files a kill left.
        panel.add_file(TOOL_SHORTCUT, OLD_TOOL);
    }

    for (const auto& [outcome, count] : outcomes) {
        std::cout << outcome << ": " << count << "\n";
        RecordProperty(outcome, count);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
    // The kills fell before and after replacements, not only where nothing was written.
    EXPECT_GT(outcomes["new"], 0);
}

}  // namespace
