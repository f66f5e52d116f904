// Boots killed at any point: every desktop copy stays whole, and the next complete boot heals
// the panel and leaves nothing of the killed ones behind.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::HostPanel;
using namespace std::string_literals;

const std::string SHORTCUTS = "Flash Disk/SHORTCUT/";
const std::string DESKTOP = "Windows/Desktop/";
const std::string OWN_SHORTCUT_NAME = "Vantrel.lnk";
const std::string OWN_SHORTCUT = "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s;

constexpr int SHORTCUT_COUNT = 300;
// Shortcuts are copied in the order of their names, so these are also the copies traced before
// theirs: kills aimed there land while they are copied.
constexpr int BIG = 150;
constexpr int SPARSE = 200;
constexpr std::size_t SPARSE_HOLE = 1 << 20;
constexpr int ROUNDS = 6;
constexpr int KILLS_A_ROUND = 20;

std::string bytes_of(std::uint32_t seed, std::size_t size) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

struct Shortcut {
    std::string name;
    std::string source;
    // What the desktop holds before the first boot.
    std::optional<std::string> old;
};

// Sizes of a few bytes to a few thousand, whole multiples of 64 KiB, one of about 2 MB and one
// mostly hole; most have an older copy on the desktop, of the same size or not.
std::vector<Shortcut> make_shortcuts() {
    std::vector<Shortcut> shortcuts;
    for (int i = 0; i < SHORTCUT_COUNT; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Tool%03d.lnk", i);
        const std::size_t size = i == BIG      ? 2'000'003
                                 : i % 10 == 0 ? std::size_t{65536} * (1 + i / 10 % 3)
                                               : 1 + std::size_t(i) * 37 % 4000;
        Shortcut shortcut{name, bytes_of(2 * i, size), std::nullopt};
        if (i == SPARSE) {
            shortcut.source = shortcut.source.substr(0, 100) + std::string(SPARSE_HOLE, '\0') +
                              shortcut.source.substr(100, 100);
        }
        if (i % 7 != 0) {
            const std::size_t old_size = i % 3 == 0 ? size : i % 3 == 1 ? size / 2 + 1 : size + 100;
            shortcut.old = bytes_of(2 * i + 1, old_size);
        }
        shortcuts.push_back(std::move(shortcut));
    }
    return shortcuts;
}

const std::vector<Shortcut>& shortcuts() {
    static const std::vector<Shortcut> made = make_shortcuts();
    return made;
}

// The names a complete boot leaves on the desktop.
const std::set<std::string>& desktop_names() {
    static const std::set<std::string> names = [] {
        std::set<std::string> made{OWN_SHORTCUT_NAME};
        for (const Shortcut& shortcut : shortcuts()) made.insert(shortcut.name);
        return made;
    }();
    return names;
}

void furnish(HostPanel& panel) {
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    panel.add_file("Windows/explorer.exe");
    panel.add_folder("Windows/Desktop");
    for (int i = 0; i < SHORTCUT_COUNT; ++i) {
        const Shortcut& shortcut = shortcuts()[i];
        if (shortcut.old) panel.add_file(DESKTOP + shortcut.name, *shortcut.old);
        if (i != SPARSE) {
            panel.add_file(SHORTCUTS + shortcut.name, shortcut.source);
            continue;
        }
        // Written around the hole, so that the host keeps it as one.
        std::ofstream out(panel.root() / (SHORTCUTS + shortcut.name), std::ios::binary);
        out << shortcut.source.substr(0, 100);
        out.seekp(static_cast<std::streamoff>(100 + SPARSE_HOLE));
        out << shortcut.source.substr(100 + SPARSE_HOLE);
    }
}

std::size_t copies_traced(const std::filesystem::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string copy = "{\"event\":\"copy\"";
    std::size_t count = 0;
    for (auto at = text.find(copy); at != std::string::npos; at = text.find(copy, at + 1)) ++count;
    return count;
}

// Starts a boot and kills it with its group once it has traced that many copies.
void boot_and_kill(const HostPanel& panel, std::size_t copies) {
    auto running = panel.start();
    while (running.running() && copies_traced(panel.trace_file()) < copies)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    running.finish(std::chrono::milliseconds::zero());
}

std::string fault(const std::string& path, const std::optional<std::string>& found,
                  const std::string& expected) {
    if (!found) return path + " missing";
    if (found->empty()) return path + " empty";
    if (found->size() < expected.size() && expected.starts_with(*found)) {
        return path + " cut at " + std::to_string(found->size()) + " of " +
               std::to_string(expected.size()) + " bytes";
    }
    return path + " holds " + std::to_string(found->size()) + " other bytes";
}

std::optional<std::string> content(const HostPanel& panel, const std::string& path) {
    if (!panel.exists(path)) return std::nullopt;
    return panel.read(path);
}

struct Tally {
    int kills = 0;
    int files_checked = 0;
    int kills_leaving_faults = 0;
    int kills_leaving_other_names = 0;
    std::vector<std::string> faults;
};

// Each desktop copy is whole: its old bytes or its source's. Names of neither may be the copies'
// temporaries, which the next complete boot must have removed.
void check_after_kill(const HostPanel& panel, Tally& tally, std::size_t copies) {
    const std::string kill =
        "kill " + std::to_string(tally.kills) + " after " + std::to_string(copies) + " copies: ";
    const std::size_t faults_before = tally.faults.size();
    for (const Shortcut& shortcut : shortcuts()) {
        const std::string path = DESKTOP + shortcut.name;
        const auto found = content(panel, path);
        ++tally.files_checked;
        if (found ? found == shortcut.source || found == shortcut.old : !shortcut.old) continue;
        tally.faults.push_back(kill + fault(path, found, shortcut.source));
    }
    const auto own = content(panel, SHORTCUTS + OWN_SHORTCUT_NAME);
    // Moved into place whole: a kill leaves it missing or written, never empty or cut.
    if (own && own != OWN_SHORTCUT) {
        tally.faults.push_back(kill + fault(SHORTCUTS + OWN_SHORTCUT_NAME, own, OWN_SHORTCUT));
    }
    const auto own_copy = content(panel, DESKTOP + OWN_SHORTCUT_NAME);
    if (own_copy && own_copy != OWN_SHORTCUT) {
        tally.faults.push_back(kill + fault(DESKTOP + OWN_SHORTCUT_NAME, own_copy, OWN_SHORTCUT));
    }
    if (tally.faults.size() > faults_before) ++tally.kills_leaving_faults;
    // Not checked here, only counted: they tell how many kills fell inside a copy.
    for (const auto& entry : std::filesystem::directory_iterator(panel.root() / DESKTOP)) {
        const std::string name = entry.path().filename();
        if (!desktop_names().contains(name)) {
            ++tally.kills_leaving_other_names;
            break;
        }
    }
}

// What differs from the tree expected, by path.
std::vector<std::string> differences(const std::map<std::string, std::string>& expected,
                                     const std::map<std::string, std::string>& found) {
    std::vector<std::string> listed;
    for (const auto& [path, bytes] : expected) {
        const auto at = found.find(path);
        if (at == found.end()) {
            listed.push_back(fault(path, std::nullopt, bytes));
        } else if (at->second != bytes) {
            listed.push_back(fault(path, at->second, bytes));
        }
    }
    for (const auto& [path, bytes] : found) {
        if (!expected.contains(path)) listed.push_back(path + " should not be there");
    }
    return listed;
}

std::string first_of(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 10); ++i) {
        text += lines[i] + "\n";
    }
    return text;
}

TEST(KilledBoot, LeavesEveryCopyWholeAndTheNextBootHealsThePanel) {
    std::mt19937 kill_points(7);
    std::uniform_int_distribution<std::size_t> any_copy(0, SHORTCUT_COUNT + 1);
    Tally tally;
    for (int round = 0; round < ROUNDS; ++round) {
        HostPanel panel;
        furnish(panel);
        auto healed = panel.tree();
        for (const Shortcut& shortcut : shortcuts())
            healed[DESKTOP + shortcut.name] = shortcut.source;
        healed[SHORTCUTS + OWN_SHORTCUT_NAME] = OWN_SHORTCUT;
        healed[DESKTOP + OWN_SHORTCUT_NAME] = OWN_SHORTCUT;

        for (int kill = 0; kill < KILLS_A_ROUND; ++kill) {
            const std::size_t copies = kill % 5 == 0   ? BIG
                                       : kill % 5 == 1 ? SPARSE
                                                       : any_copy(kill_points);
            boot_and_kill(panel, copies);
            check_after_kill(panel, tally, copies);
            ++tally.kills;
        }

        const auto run = panel.boot();
        EXPECT_EQ(run.status, 0) << run.err;
        const auto left = differences(healed, panel.tree());
        EXPECT_TRUE(left.empty()) << "round " << round << " left the panel so:\n" << first_of(left);
    }

    RecordProperty("kills", tally.kills);
    RecordProperty("desktop_files_checked", tally.files_checked);
    RecordProperty("kills_leaving_faults", tally.kills_leaving_faults);
    RecordProperty("kills_leaving_other_names", tally.kills_leaving_other_names);
    std::cout << tally.kills << " kills, " << tally.files_checked << " desktop files checked, "
              << tally.kills_leaving_faults << " kills left a broken file, "
              << tally.kills_leaving_other_names << " left other names on the desktop\n";
    EXPECT_TRUE(tally.faults.empty()) << tally.faults.size() << " broken files, the first:\n"
                                      << first_of(tally.faults);
}

// An empty own shortcut, as a write cut short by an earlier launcher left it, is written again.
TEST(KilledBoot, OwnShortcutLeftEmptyIsWrittenAgain) {
    HostPanel panel;
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    panel.add_folder("Windows/Desktop");
    panel.add_file(SHORTCUTS + OWN_SHORTCUT_NAME, "");

    const auto run = panel.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(panel.read(SHORTCUTS + OWN_SHORTCUT_NAME), OWN_SHORTCUT);
    EXPECT_EQ(panel.read(DESKTOP + OWN_SHORTCUT_NAME), OWN_SHORTCUT);
}

}  // namespace
