// Files with more than one name on the host: what the panel writes under its name never reaches
// the file's other names, in another panel or outside any.
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::HostPanel;
using testing_support::read_host_file;
using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string CALC_SHORTCUT = "19#\"\\Windows\\calc.exe\"\0"s;
const std::string TOOL_SHORTCUT = "27#\"\\Flash Disk\\Apps\\Tool.exe\"\0"s;
const std::string OWN_SHORTCUT = "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s;
// File Select, the program's path typed, Create Shortcut, its box closed, Exit.
const char CREATE_TOOL_SHORTCUT[] =
    "tap 581 231\ntext \\Flash Disk\\Apps\\Tool.exe\nkey return\ntap 285 285\nkey return\n"
    "tap 611 160\n";

void furnish(HostPanel& panel) {
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    panel.add_file("Flash Disk/Apps/Tool.exe");
    panel.add_file("Windows/explorer.exe");
    panel.add_file("Flash Disk/SHORTCUT/Calc.lnk", CALC_SHORTCUT);
    panel.add_file("Windows/Desktop/Calc.lnk", "an older copy");
}

TEST(HardLinkedPanel, SnapshotBootsWithoutChangingTheOriginal) {
    HostPanel original;
    furnish(original);
    original.add_file("Flash Disk/SHORTCUT/Tool.lnk", TOOL_SHORTCUT);
    ASSERT_EQ(original.boot().status, 0);
    const auto before = original.tree();

    HostPanel snapshot;
    fs::remove(snapshot.root());
    ASSERT_EQ(testing_support::run_process(
                  {"/bin/cp", "-al", original.root().string(), snapshot.root().string()})
                  .status,
              0);
    // Replaced rather than written over, so that the original's sources stay.
    for (const char* name : {"Calc.lnk", "Tool.lnk"}) {
        fs::remove(snapshot.root() / "Flash Disk/SHORTCUT" / name);
        snapshot.add_file("Flash Disk/SHORTCUT/"s + name, "new "s + name);
    }

    const auto run = snapshot.boot();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(snapshot.read("Windows/Desktop/Calc.lnk"), "new Calc.lnk");
    EXPECT_EQ(snapshot.read("Windows/Desktop/Tool.lnk"), "new Tool.lnk");
    EXPECT_EQ(original.tree(), before);
}

struct OutsideLinkCase {
    const char* name;
    std::string linked;  // the panel's name for the outside file
    std::string outside;
    std::string script;  // for the setup dialog; none for the automatic launch
    std::string written;
    std::string expected;
};

void PrintTo(const OutsideLinkCase& c, std::ostream* out) {
    *out << c.name;
}

class OutsideLinkTest : public ::testing::TestWithParam<OutsideLinkCase> {};

TEST_P(OutsideLinkTest, TheOutsideFileKeepsItsBytes) {
    const OutsideLinkCase& c = GetParam();
    HostPanel panel;
    furnish(panel);
    const fs::path outside = panel.folder() / "outside";
    std::ofstream(outside, std::ios::binary) << c.outside;
    fs::remove(panel.root() / c.linked);
    fs::create_directories((panel.root() / c.linked).parent_path());
    fs::create_hard_link(outside, panel.root() / c.linked);
    std::vector<std::string> arguments;
    if (!c.script.empty()) {
        const fs::path script = panel.folder() / "input.txt";
        std::ofstream(script) << c.script;
        arguments = {"--input", script.string(), "--", "-DEV"};
    }

    const auto run = panel.boot(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(panel.read(c.written), c.expected);
    EXPECT_EQ(read_host_file(outside), c.outside);
}

const OutsideLinkCase outside_link_cases[] = {
    {"desktop_copy", "Windows/Desktop/Calc.lnk", "an older copy", "", "Windows/Desktop/Calc.lnk",
     CALC_SHORTCUT},
    {"shortcut_copied", "Flash Disk/SHORTCUT/Calc.lnk", CALC_SHORTCUT, "",
     "Windows/Desktop/Calc.lnk", CALC_SHORTCUT},
    {"own_shortcut_left_empty", "Flash Disk/SHORTCUT/Vantrel.lnk", "", "",
     "Flash Disk/SHORTCUT/Vantrel.lnk", OWN_SHORTCUT},
    {"created_shortcut", "Flash Disk/SHORTCUT/Tool.lnk", "an older shortcut", CREATE_TOOL_SHORTCUT,
     "Flash Disk/SHORTCUT/Tool.lnk", TOOL_SHORTCUT},
};

INSTANTIATE_TEST_SUITE_P(Links, OutsideLinkTest, ::testing::ValuesIn(outside_link_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
