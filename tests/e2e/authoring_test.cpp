// The commands that make images, run as a person runs them: their output and errors, an image
// from init that boots and checks clean, and a shortcut from shortcut that the desktop opens.
#include "desktop_panels.h"
#include "support/folder_snapshot.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::HostPanel;
using testing_support::read_host_file;
using testing_support::run_process;
using namespace std::string_literals;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    // The constraint limits this overload to types with a name member. GoogleTest finds PrintTo by
    // argument-dependent lookup, so CommandCase and ImageCase, which share its namespace, both
    // print through it.
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

// Handed to every run_process call in these tests; the one panel.boot() call is not given it.
constexpr std::chrono::seconds patience{120};

// "{dir}" stands for a scratch folder holding Panel.exe, fs/ and panel.toml.
struct CommandCase {
    // Used unchanged as the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    // Among the failing cases, 1 is expected where the output file cannot be written and 2
    // everywhere else.
    int status;
    // Unset and empty differ: nullopt leaves the whole output uncompared, while "" demands that
    // nothing is printed.
    std::optional<std::string> out;    // the whole of standard output
    std::vector<std::string> out_has;  // parts of it
    std::string err_has;               // a part of standard error; empty: nothing there
    // Setting this also turns off the comparison of the folder before and after, since the command
    // is then meant to change it. The default lets the other rows leave it out.
    std::optional<std::pair<std::string, std::string>> file = std::nullopt;  // {dir}/NAME's bytes
};

// GoogleTest builds a new fixture for each case, so every command gets its own scratch folder and
// one that writes there cannot affect the next.
class CommandTest : public testing::TestWithParam<CommandCase> {
protected:
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // test body takes its first snapshot.
    void SetUp() override { std::ofstream(panel.folder() / "Panel.exe") << "program"; }
    // Applied to arguments and expected texts alike, so a row can name a path that is known only
    // when the test runs.
    std::string with_folder(std::string text) const {
        // Each search begins again at the front of the text, so the loop ends only because the
        // folder's own path does not contain "{dir}". The 5 below is the length of that mark.
        for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
            text.replace(at, 5, panel.folder().string());
        }
        return text;
    }
    HostPanel panel;
};

TEST_P(CommandTest, OutputAndStatus) {
    const CommandCase& c = GetParam();
    std::vector<std::string> command{VANTREL_BINARY};
    for (const std::string& arg : c.args) command.push_back(with_folder(arg));
    // Taken after SetUp and before the command, so Panel.exe counts as already there and any later
    // difference is the command's doing.
    const auto before = testing_support::folder_snapshot(panel.folder());

    const auto run = run_process(command, {}, patience);

    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.out) {
        EXPECT_EQ(run.out, with_folder(*c.out));
    }
    for (const std::string& part : c.out_has) {
        EXPECT_NE(run.out.find(with_folder(part)), std::string::npos) << part << "\n" << run.out;
    }
    // An empty err_has is a demand for silence, not a skipped check: searching for an empty string
    // would succeed on any output.
    if (c.err_has.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(with_folder(c.err_has)), std::string::npos) << run.err;
    }
    if (c.file) {
        EXPECT_EQ(read_host_file(panel.folder() / c.file->first), c.file->second);
    } else {
        // A command that fails, or only shows, changes nothing.
        EXPECT_EQ(testing_support::folder_snapshot(panel.folder()), before);
    }
}

// The number before "#" counts characters, quotes included, and not the zero byte at the end:
// "\Windows\calc.exe" has 17 characters and 2 quotes, so 19. In the Korean case each syllable
// takes two bytes in code page 949 but counts once: 9 + 3 + 4 characters and 2 quotes give 18. The
// s suffix on these literals keeps the closing zero byte, which a plain C string would lose.
const CommandCase command_cases[] = {
    {"help_names_every_command",
     {"--help"},
     0,
     std::nullopt,
     {"\n  check ", "\n  init ", "\n  shortcut ", "\n  attrib "},
     ""},
    {"check_help", {"check", "--help"}, 0, std::nullopt, {"usage: vantrel check "}, ""},
    {"init_help", {"init", "--help"}, 0, std::nullopt, {"usage: vantrel init [--korean] DIR"}, ""},
    {"shortcut_help",
     {"shortcut", "--help"},
     0,
     std::nullopt,
     {"usage: vantrel shortcut [--code-page N] [--output FILE] TARGET [PARAMETERS...]"},
     ""},
    {"attrib_help",
     {"attrib", "--help"},
     0,
     std::nullopt,
     {"usage: vantrel attrib [+r|-r|+h|-h|+s|-s|+a|-a]... [--] FILE...",
      "a symbolic link is not followed"},
     ""},
    {"init_without_folder", {"init"}, 2, "", {}, "vantrel init: no folder"},
    {"init_unknown_option",
     {"init", "--english", "{dir}/new"},
     2,
     "",
     {},
     "unknown option --english"},
    {"init_two_folders", {"init", "{dir}/a", "{dir}/b"}, 2, "", {}, "one folder only"},
    {"init_in_a_folder_not_empty",
     {"init", "{dir}"},
     2,
     "",
     {},
     "vantrel init: {dir} exists and is not empty"},
    {"init_over_a_file",
     {"init", "{dir}/Panel.exe"},
     2,
     "",
     {},
     "{dir}/Panel.exe exists and is not a folder"},
    {"shortcut_to_stdout",
     {"shortcut", "\\Windows\\calc.exe"},
     0,
     "19#\"\\Windows\\calc.exe\"\0"s,
     {},
     ""},
    {"shortcut_parameters_as_given",
     {"shortcut", "\\Flash Disk\\Run\\Vantrel.exe", "-DEV", "--help"},
     0,
     "41#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV --help\0"s,
     {},
     ""},
    {"shortcut_korean",
     {"shortcut", "--code-page=949", "\\Windows\\계산기.exe"},
     0,
     "18#\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"\0"s,
     {},
     ""},
    {"shortcut_to_a_file",
     {"shortcut", "--output", "{dir}/Tool.lnk", "--", "tool.exe"},
     0,
     "",
     {},
     "",
     std::pair{"Tool.lnk"s, "10#\"tool.exe\"\0"s}},
    {"shortcut_replaces_a_file",
     {"shortcut", "--output", "{dir}/Panel.exe", "x.exe"},
     0,
     "",
     {},
     "",
     std::pair{"Panel.exe"s, "7#\"x.exe\"\0"s}},
    {"shortcut_code_page_cannot_hold",
     {"shortcut", "--output", "{dir}/Tool.lnk", "\\Windows\\계산기.exe"},
     2,
     "",
     {},
     "code page 1252 cannot hold \"계\" (U+ACC4) of the target; nothing is written"},
    {"shortcut_line_end",
     {"shortcut", "tool.exe", "-a\n"},
     2,
     "",
     {},
     "parameter 1 holds the control character U+000A"},
    {"shortcut_not_utf8", {"shortcut", "t\xFFool.exe"}, 2, "", {}, "the target is not UTF-8"},
    {"shortcut_without_target", {"shortcut", "--code-page", "949"}, 2, "", {}, "no target"},
    {"shortcut_unknown_code_page",
     {"shortcut", "--code-page", "12", "x.exe"},
     2,
     "",
     {},
     "--code-page needs a code page the panel knows"},
    {"shortcut_output_folder_missing",
     {"shortcut", "--output", "{dir}/missing/Tool.lnk", "x.exe"},
     1,
     "",
     {},
     "cannot write {dir}/missing/Tool.lnk: No such file or directory"},
    {"shortcut_output_a_folder",
     {"shortcut", "--output", "{dir}/fs", "x.exe"},
     1,
     "",
     {},
     "cannot write {dir}/fs: Is a directory"},
    {"attrib_shows",
     {"attrib", "{dir}/Panel.exe", "{dir}/fs"},
     0,
     "---A- 0x00000020  {dir}/Panel.exe  (made up: no word is stored)\n"
     "----D 0x00000010  {dir}/fs  (made up: no word is stored)\n",
     {},
     ""},
    {"attrib_missing_file",
     {"attrib", "{dir}/Panel.exe", "{dir}/none"},
     2,
     std::nullopt,
     {"{dir}/Panel.exe"},
     "vantrel attrib: {dir}/none: No such file or directory"},
    {"attrib_sets_nothing_when_a_file_is_missing",
     {"attrib", "+r", "{dir}/Panel.exe", "{dir}/none"},
     2,
     "",
     {},
     "{dir}/none: No such file or directory; nothing is changed"},
    {"attrib_unknown_letter",
     {"attrib", "+q", "{dir}/Panel.exe"},
     2,
     "",
     {},
     "unknown change or option +q"},
    {"attrib_set_and_cleared",
     {"attrib", "+h", "-h", "{dir}/Panel.exe"},
     2,
     "",
     {},
     "an attribute both set and cleared: +h and -h"},
    {"attrib_without_file", {"attrib", "+r"}, 2, "", {}, "vantrel attrib: no file"},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, testing::ValuesIn(command_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Attrib, ASetWordIsShownAndThePanelPassesTheProgramOver) {
    HostPanel panel;
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    const std::string program = (panel.root() / "Flash Disk/Run/Run1/Panel.exe").string();

    const auto set = run_process({VANTREL_BINARY, "attrib", "+h", "-a", program}, {}, patience);
    // A second process reads the word back, so it must have been stored with the file and not
    // merely held by the first command.
    const auto shown = run_process({VANTREL_BINARY, "attrib", program}, {}, patience);

    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    // A file without a stored word shows 0x20, the A alone, as attrib_shows expects. Setting h
    // adds 0x02 and clearing a removes 0x20, which leaves 0x02. The "made up" note is gone because
    // a word is now stored.
    EXPECT_EQ(shown.out, "-H--- 0x00000002  " + program + "\n");
    const auto boot = panel.boot();
    ASSERT_EQ(boot.status, 0) << boot.err;
    EXPECT_NE(boot.out.find("passed over: \\Flash Disk\\Run\\Run1\\Panel.exe"), std::string::npos)
        << boot.out;
}

struct ImageCase {
    const char* name;
    // Placed between "init" and the folder on the command line.
    std::vector<std::string> options;
    // The code page the shortcut command needs to reproduce the bytes the launcher writes in this
    // image.
    std::string code_page;
};

class InitImageTest : public testing::TestWithParam<ImageCase> {
protected:
    // Only EXPECT checks can stand here, because GoogleTest's ASSERT macros return without a value
    // and this function returns a path. A failed init is therefore recorded and the caller still
    // goes on.
    fs::path lay_out() {
        // A subfolder is needed because the scratch folder already holds files and init refuses a
        // folder that is not empty. The space in the name checks that the path stays one argument.
        const fs::path image = scratch.folder() / "line 3";
        std::vector<std::string> command{VANTREL_BINARY, "init"};
        command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
        command.push_back(image.string());
        const auto init = run_process(command, {}, patience);
        EXPECT_EQ(init.status, 0) << init.err;
        EXPECT_EQ(init.err, "");
        EXPECT_NE(init.out.find("vantrel check " + image.string()), std::string::npos) << init.out;
        return image;
    }
    HostPanel scratch;
};

TEST_P(InitImageTest, ChecksCleanAndBootsItsProgram) {
    const fs::path image = lay_out();
    const fs::path report = scratch.folder() / "report.jsonl";

    // The check comes before the boot because booting writes the launcher's shortcut into the
    // image; this way it judges what init alone laid out.
    const auto check = run_process(
        {VANTREL_BINARY, "check", "--json", report.string(), image.string()}, {}, patience);

    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const auto panels = testing_support::json_lines(read_host_file(report));
    // One image gives one line in the report. The assertion also guards the panels[0] reads that
    // follow.
    ASSERT_EQ(panels.size(), 1u);
    for (const auto& finding : panels[0]["findings"])
        EXPECT_EQ(finding["level"], "info") << finding.dump();
    // The check's prediction of what will start; the boot below must then start the same program.
    EXPECT_EQ(panels[0]["started"], "\\Flash Disk\\Run\\Run1\\Panel.exe");

    // With neither a screenshot nor an input script, a headless boot ends with the launcher, so
    // its own start is the only shell_execute expected. "--trace -" sends the events to standard
    // output, where they are read from.
    const auto boot = run_process(
        {VANTREL_BINARY, "--panel", image.string(), "--display", "headless", "--trace", "-"}, {},
        patience);
    ASSERT_EQ(boot.status, 0) << boot.err;
    const auto trace = testing_support::json_lines(boot.out);
    const auto starts = testing_support::events_named(trace, "shell_execute");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["file"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    // The launcher's own shortcut, which this boot wrote, is what the command writes.
    const auto own = run_process({VANTREL_BINARY, "shortcut", "--code-page", GetParam().code_page,
                                  "\\Flash Disk\\Run\\Vantrel.exe", "-DEV"},
                                 {}, patience);
    EXPECT_EQ(own.status, 0) << own.err;
    // Compared byte for byte, closing zero included. The command is 29 characters of quoted path
    // and 5 of " -DEV", so both should begin with "34#".
    EXPECT_EQ(read_host_file(image / "fs/Flash Disk/SHORTCUT/Vantrel.lnk"), own.out);
}

INSTANTIATE_TEST_SUITE_P(Languages, InitImageTest,
                         testing::Values(ImageCase{"English", {}, "1252"},
                                         ImageCase{"Korean", {"--korean"}, "949"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What an integrator does: an image, a program of theirs with its shortcut, the panel's program
// set aside, and the desktop opening the shortcut with the target and parameters it was given.
TEST(InitImage, TheDesktopOpensAShortcutTheCommandWrote) {
    HostPanel scratch;
    const fs::path image = scratch.folder() / "image";
    ASSERT_EQ(run_process({VANTREL_BINARY, "init", image.string()}, {}, patience).status, 0);
    const fs::path root = image / "fs";
    // The stream creates the file but no folders, so this relies on init having made Windows. The
    // content does not matter; the file must exist for the shell to find its target.
    std::ofstream(root / "Windows/tool.exe") << "tool";
    const auto written = run_process(
        {VANTREL_BINARY, "shortcut", "--output", (root / "Flash Disk/SHORTCUT/A Tool.lnk").string(),
         "\\Windows\\tool.exe", "/open", "two words"},
        {}, patience);
    ASSERT_EQ(written.status, 0) << written.err;
    // With a program left to launch, the launcher would start it instead of the shell, and no
    // desktop event would follow.
    const auto set = run_process(
        {VANTREL_BINARY, "attrib", "+r", (root / "Flash Disk/Run/Run1/Panel.exe").string()}, {},
        patience);
    ASSERT_EQ(set.status, 0) << set.err;
    const std::vector<std::string> boot{
        VANTREL_BINARY, "--panel", image.string(), "--display", "headless", "--trace", "-"};

    auto located = boot;
    // The picture is never looked at. Asking for it makes the headless boot go on past the
    // launcher to the first frame, which brings the desktop event with the icons' places.
    located.insert(located.end(), {"--screenshot", (scratch.folder() / "desktop.png").string()});
    const auto shown = run_process(located, {}, patience);
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto desktop =
        testing_support::events_named(testing_support::json_lines(shown.out), "desktop");
    ASSERT_EQ(desktop.size(), 1u) << shown.out;
    const auto cells = desktop_testing::cells_of(desktop[0]);
    ASSERT_FALSE(cells.empty());
    // The launcher adds its own Vantrel shortcut, and the desktop orders icons by name, so "A
    // Tool" comes first.
    ASSERT_EQ(cells[0].name, "A Tool");
    const fs::path script = scratch.folder() / "input.txt";
    // The middle of the cell: one at 4, 4 measuring 76 x 72 would give "tap 42 40".
    const std::string tap = "tap " + std::to_string(cells[0].centre_x()) + " " +
                            std::to_string(cells[0].centre_y()) + "\n";
    // The same tap twice makes the double tap that opens an icon. The stream closes with the
    // statement, so the script is complete before the panel reads it.
    std::ofstream(script) << tap << tap;
    auto tapped = boot;
    tapped.insert(tapped.end(), {"--input", script.string()});
    // This boots the same image again, so the icon is expected where the first boot reported it.
    const auto opened = run_process(tapped, {}, patience);

    ASSERT_EQ(opened.status, 0) << opened.err;
    const auto starts =
        testing_support::events_named(testing_support::json_lines(opened.out), "shell_execute");
    // The first start is the launcher's, of the shell; the second is the desktop's, of the tool.
    ASSERT_EQ(starts.size(), 2u) << opened.out;
    EXPECT_EQ(starts[1]["file"], "\\Windows\\tool.exe");
    // "two words" went in as a single argument and comes back without quotes: the parameters are
    // joined by spaces exactly as given.
    EXPECT_EQ(starts[1]["parameters"], "/open two words");
    EXPECT_EQ(starts[1]["ok"], true);
}

}  // namespace
