// Hostile panel folders: nothing the launcher does may read or write outside the panel's root.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using testing_support::HostPanel;
using namespace std::string_literals;
namespace fs = std::filesystem;

// A folder beside the panel's root that must come out of every run as it went in.
class ConfinementTest : public ::testing::Test {
protected:
    ConfinementTest() : outside(panel.folder() / "outside") {
        fs::create_directories(outside);
        std::ofstream(outside / "Secret.lnk", std::ios::binary) << "19#\"\\Windows\\evil.exe\"\0"s;
        std::ofstream(outside / "evil.exe", std::ios::binary) << "evil";
        panel.add_file("Windows/explorer.exe");
        panel.add_file("Flash Disk/SHORTCUT/Calc.lnk", "19#\"\\Windows\\calc.exe\"\0"s);
        before = listing();
    }

    std::vector<std::string> listing() const {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(outside)) {
            entries.push_back(entry.path().string() + ":" + std::to_string(fs::file_size(entry)));
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    void link(const fs::path& target, const std::string& inside) {
        fs::create_directories((panel.root() / inside).parent_path());
        fs::create_directory_symlink(target, panel.root() / inside);
    }

    HostPanel panel;
    fs::path outside;
    std::vector<std::string> before;
};

TEST_F(ConfinementTest, DesktopLinkedOutsideReceivesNothing) {
    link(outside, "Windows/Desktop");

    const auto run = panel.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(listing(), before);
}

TEST_F(ConfinementTest, RelativeLinkClimbingOutOfTheRootStaysInside) {
    link("../../outside", "Windows/Desktop");

    panel.boot();

    EXPECT_EQ(listing(), before);
}

TEST_F(ConfinementTest, ShortcutFolderLinkedOutsideIsNotRead) {
    fs::remove_all(panel.root() / "Flash Disk/SHORTCUT");
    link(outside, "Flash Disk/SHORTCUT");
    panel.add_folder("Windows/Desktop");

    const auto run = panel.boot();

    EXPECT_FALSE(panel.exists("Windows/Desktop/Secret.lnk"));
    EXPECT_EQ(listing(), before);
}

TEST_F(ConfinementTest, LaunchFolderLinkedOutsideOffersNoProgram) {
    link(outside, "Flash Disk/Run/Run1");

    const auto run = panel.boot();

    ASSERT_EQ(run.events("shell_execute").size(), 1u);
    EXPECT_EQ(run.events("shell_execute")[0]["file"], "explorer.exe");
}

TEST_F(ConfinementTest, OwnShortcutLinkedOutsideIsNotWrittenThere) {
    fs::create_symlink(outside / "Vantrel.lnk", panel.root() / "Flash Disk/SHORTCUT/Vantrel.lnk");

    panel.boot();

    EXPECT_FALSE(fs::exists(outside / "Vantrel.lnk"));
    EXPECT_EQ(listing(), before);
}

// Counts its runs by a line each in the file given.
void write_counting_program(const fs::path& program, const fs::path& runs) {
    std::ofstream(program) << "#!/bin/sh\necho >> '" << runs.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

std::size_t lines_of(const fs::path& file) {
    std::ifstream in(file);
    return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
}

// The panel's program is swapped, over and over, with a link to a program outside the root while
// panels boot and start it on the host: what runs is only ever the program inside.
TEST_F(ConfinementTest, ProgramSwappedForALinkOutsideNeverStartsTheProgramOutside) {
    const fs::path inside_runs = panel.folder() / "inside-runs";
    const fs::path outside_runs = panel.folder() / "outside-runs";
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    const fs::path program = panel.root() / "Flash Disk/Run/Run1/Panel.exe";
    write_counting_program(program, inside_runs);
    write_counting_program(outside / "program", outside_runs);
    const fs::path lure = panel.root() / "Flash Disk/Run/lure";
    fs::create_symlink(outside / "program", lure);
    panel.write_profile("[shell]\nrun_host_programs = true\n");

    std::atomic<bool> booting = true;
    std::atomic<int> swap_error = 0;
    long swaps = 0;
    std::thread swapper([&] {
        while (booting) {
            if (renameat2(AT_FDCWD, program.c_str(), AT_FDCWD, lure.c_str(), RENAME_EXCHANGE) !=
                0) {
                swap_error = errno;
                return;
            }
            ++swaps;
        }
    });
    constexpr int boots = 200;
    std::size_t started = 0;
    for (int boot = 0; boot < boots; ++boot) {
        const auto run = panel.start().finish(std::chrono::seconds(10));
        for (const auto& event : run.events("shell_execute"))
            started += event["host_started"] == true;
    }
    booting = false;
    swapper.join();
    ASSERT_EQ(swap_error, 0) << std::strerror(swap_error);

    // The programs run on their own: every one started has its line before the count is taken.
    for (int wait = 0; wait < 1000 && lines_of(inside_runs) + lines_of(outside_runs) < started;
         ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RecordProperty("boots", boots);
    RecordProperty("swaps", std::to_string(swaps));
    RecordProperty("started", std::to_string(started));
    RecordProperty("outside_runs", std::to_string(lines_of(outside_runs)));
    EXPECT_GT(lines_of(inside_runs), 0u);
    EXPECT_EQ(lines_of(inside_runs), started);
    EXPECT_EQ(lines_of(outside_runs), 0u);
}

// A shortcut swapped, over and over, with a pipe or a device node while panels boot and copy it:
// no boot waits on the pipe, and no device's bytes reach the desktop.
class SwappedShortcutTest : public ConfinementTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(SwappedShortcutTest, DesktopGetsTheShortcutOrNothing) {
    const fs::path shortcut = panel.root() / "Flash Disk/SHORTCUT/Calc.lnk";
    const fs::path lure = panel.root() / "Flash Disk/lure";
    // A character device reading as zeros, where the test may make one.
    if (mknod(lure.c_str(), GetParam() | 0666, S_ISCHR(GetParam()) ? makedev(1, 5) : 0) != 0) {
        GTEST_SKIP() << "cannot make the node: " << std::strerror(errno);
    }
    panel.add_folder("Windows/Desktop");
    const std::string content = panel.read("Flash Disk/SHORTCUT/Calc.lnk");

    std::atomic<bool> booting = true;
    std::atomic<int> swap_error = 0;
    std::thread swapper([&] {
        while (booting) {
            if (renameat2(AT_FDCWD, shortcut.c_str(), AT_FDCWD, lure.c_str(), RENAME_EXCHANGE) !=
                0) {
                swap_error = errno;
                return;
            }
        }
    });
    constexpr int boots = 100;
    int copied = 0;
    for (int boot = 0; boot < boots; ++boot) {
        const auto run = panel.start().finish(std::chrono::seconds(10));
        ASSERT_EQ(run.status, 0) << "boot " << boot << ": " << run.err;
        if (panel.exists("Windows/Desktop/Calc.lnk")) {
            ASSERT_EQ(panel.read("Windows/Desktop/Calc.lnk"), content) << "boot " << boot;
            ++copied;
        }
    }
    booting = false;
    swapper.join();
    ASSERT_EQ(swap_error, 0) << std::strerror(swap_error);
    RecordProperty("copied", copied);
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Nodes, SwappedShortcutTest, ::testing::Values(S_IFIFO, S_IFCHR),
                         [](const auto& info) { return S_ISFIFO(info.param) ? "pipe" : "device"; });

// Names that a careless formatter or converter would get wrong are copied under their own name.
struct NameCase {
    const char* name;
    std::string file;
    unsigned code_page;
    bool copied;
};

class ShortcutNameTest : public ConfinementTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ShortcutNameTest, CopiesTheShortcutUnderItsOwnName) {
    const NameCase& c = GetParam();
    panel.write_profile("code_page = " + std::to_string(c.code_page) + "\n");
    panel.add_file("Flash Disk/SHORTCUT/" + c.file, "content");
    panel.add_folder("Windows/Desktop");

    const auto run = panel.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(panel.exists("Windows/Desktop/" + c.file), c.copied);
    if (c.copied) {
        EXPECT_EQ(panel.read("Windows/Desktop/" + c.file), "content");
    }
    EXPECT_EQ(panel.read("Windows/Desktop/Calc.lnk"), "19#\"\\Windows\\calc.exe\"\0"s);
    EXPECT_EQ(listing(), before);
}

const NameCase name_cases[] = {
    {"percent", "100%.lnk", 1252, true},
    {"format_directives", "%s%s%n%d.lnk", 1252, true},
    {"dot_dot_inside_a_name", "..lnk", 1252, true},
    {"latin", "Café.lnk", 1252, true},
    {"korean_western_panel", "바탕.lnk", 1252, true},
    {"korean_korean_panel", "바탕.lnk", 949, true},
    {"longest_name", std::string(251, 'n') + ".lnk", 1252, true},
};

INSTANTIATE_TEST_SUITE_P(Names, ShortcutNameTest, ::testing::ValuesIn(name_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
