// The same boots on the simulated panel and under Wine with the launcher's Windows build,
// compared: event by event (the trace), line by line (the summary), file by file (the panel's
// storage after the run) and, for the setup dialog, pixel by pixel. Every difference is either
// one of allowed_differences.txt, with its reason, or a failure; an allowed difference that is no
// longer seen fails too.
#include "platform/gdi/png_reader.h"
#include "support/host_panel.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HostPanel;
using testing_support::ProcessResult;
using namespace std::string_literals;

// A Wine run waits for the prefix while another run holds it.
constexpr std::chrono::minutes patience{5};

// Screen points of the setup dialog's controls on the 800 x 480 screen (the dialog at 160, 140).
const char TAP_EXIT[] = "tap 611 160\n";
// On the dialog's own scale these are 125, 145 and, for the Reboot below, 360, 145, so both
// buttons sit on one row. A scenario that changes the screen size cannot count on these points.
const char TAP_CREATE_SHORTCUT[] = "tap 285 285\n";
const char TAP_REBOOT[] = "tap 520 285\n";

// Looked for in the folder of the host binary under test, so the two builds have to sit side by
// side.
const fs::path windows_launcher = fs::path(VANTREL_BINARY).parent_path() / "Vantrel.exe";

// Why the differential runs cannot run here, or empty.
std::string missing() {
    // Checked in this order; the first one not found is the only one named.
    for (const char* program : {"wine", "wineboot", "wineserver", "Xvfb", "xdotool", "xwd"}) {
        if (!testing_support::find_program(program))
            return std::string(program) + " is not installed (scripts/deps.sh test installs it)";
    }
    if (!fs::exists(windows_launcher))
        return windows_launcher.string() + " is missing: build it with make windows";
    return {};
}

// One entry of allowed_differences.txt: "scenario/difference: reason", * matching any run of
// characters.
struct Allowed {
    // Everything before the line's first ": ", so a pattern cannot itself contain a colon followed
    // by a space.
    std::string pattern;
    // Free text, except that a reason starting with "at most " must go on with a number, which
    // DiffersOnlyAsAllowed then enforces.
    std::string reason;
};

bool matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern.front() == '*') {
        // The bound is inclusive so that a star may swallow the whole text; a pattern ending in a
        // star then leaves an empty pattern against an empty text, which matches.
        for (std::size_t skip = 0; skip <= text.size(); ++skip)
            if (matches(pattern.substr(1), text.substr(skip))) return true;
        return false;
    }
    // The emptiness test has to come first, as front() of an empty view is undefined.
    return !text.empty() && pattern.front() == text.front() &&
           matches(pattern.substr(1), text.substr(1));
}

// Reads the list in file order, which matters because the first matching entry wins. Blank lines,
// lines starting with "#" and lines without ": " are passed over. If the file cannot be opened the
// list is empty, and every difference then fails.
std::vector<Allowed> allowed_differences() {
    std::ifstream in(VANTREL_SOURCE_DIR "/tests/wine/allowed_differences.txt");
    std::vector<Allowed> allowed;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        allowed.push_back({line.substr(0, colon), line.substr(colon + 2)});
    }
    return allowed;
}

// What a run left: its status, summary, trace and the panel's storage.
struct Outcome {
    int status = 0;
    std::vector<std::string> summary;  // without the heading, which names how it ran
    std::vector<json> trace;
    // Keyed by the path below the root, with forward slashes; the value is the description that
    // storage_of builds.
    std::map<std::string, std::string> storage;
    // The run's standard error, quoted only when the two statuses differ.
    std::string error;
};

std::vector<std::string> lines_after_heading(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // Drops the heading. On an empty text this read fails, the loop below then ends at once and
    // the result is empty.
    std::getline(in, line);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Every entry under the folder: a folder, or a file with its attribute word as the panel reads
// it (the stored word, else what the mode gives) and its bytes.
std::map<std::string, std::string> storage_of(const fs::path& root) {
    // Each entry becomes one string of kind, attributes and contents, so comparing two strings
    // compares all three. A root that does not exist gives an empty map.
    std::map<std::string, std::string> entries;
    if (!fs::exists(root)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes a link itself and not its target.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::array<unsigned char, 4> word{};
        // The fallback from the mode: 0x10 for a folder, 0x20 for a file its owner may write, 0x21
        // for one the owner may not. They are printed in decimal below, as 16, 32 and 33.
        std::uint32_t attributes = S_ISDIR(status.st_mode)           ? 0x10
                                   : (status.st_mode & S_IWUSR) != 0 ? 0x20
                                                                     : 0x21;
        // The stored word counts only when exactly four bytes come back; a missing attribute
        // returns -1 and leaves the fallback. The bytes are little-endian: 21 00 00 00 in hex
        // gives 33.
        if (::lgetxattr(entry.path().c_str(), "user.ce.attributes", word.data(), 4) == 4)
            attributes = word[0] | word[1] << 8 | word[2] << 16 | word[3] << 24;
        std::string state = S_ISDIR(status.st_mode) ? "folder" : "file";
        state += " attributes " + std::to_string(attributes);
        if (entry.is_regular_file()) state += ": " + testing_support::read_host_file(entry.path());
        // Relative to the root, so that entries of the Wine copy and of the panel's own root get
        // the same keys.
        entries[fs::relative(entry.path(), root).generic_string()] = state;
    }
    return entries;
}

// Names a test case by its name in listings.
struct Scenario {
    // Also the first part of the keys matched against allowed_differences.txt and the test's name
    // in GoogleTest, so it must be unique and made of letters, digits and underscores. Renaming a
    // scenario means changing its entries in that file.
    const char* name;
    // Called once on a fresh panel, before both runs.
    std::function<void(HostPanel&)> set_up;
    // Options of the host program come first; what follows "--" is for the launcher.
    std::vector<std::string> arguments;
    // Input lines such as the TAP_ constants, each ending in a newline so that they can be joined;
    // empty means that no --input is passed.
    std::string script = {};
    bool screenshot = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Scenario.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// The panel every scenario starts from, as the end-to-end boots have it.
void default_panel(HostPanel& panel) {
    panel.add_file("Flash Disk/Run/Run1/Panel.exe");
    // The number counts the characters after "#", quotes included and the final NUL not:
    // "\Windows\calc.exe" in its quotes is 19 long, and the notes line below 20. The s suffix
    // keeps that NUL in the string.
    panel.add_file("Flash Disk/SHORTCUT/Calc.lnk", "19#\"\\Windows\\calc.exe\"\0"s);
    panel.add_file("Flash Disk/SHORTCUT/Notes.lnk", "20#\"\\Windows\\notes.exe\"\0"s);
    panel.add_folder("Windows/Desktop");
    panel.add_file("Windows/explorer.exe");
}

// Runs one scenario twice on the same panel. SetUp skips the test with the reason when a tool or
// the Windows build is absent; run() builds the command line, waits for the process and gathers
// what it left into an Outcome.
class DifferentialTest : public testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        if (const std::string why = missing(); !why.empty()) GTEST_SKIP() << why;
    }

    // One run of the scenario, on Wine or on the simulated panel.
    Outcome run(bool on_wine) {
        const Scenario& scenario = GetParam();
        std::vector<std::string> command = {VANTREL_BINARY, "--panel", panel.profile().string(),
                                            "--trace", panel.trace_file().string()};
        // The Wine run changes only this copy, while the simulated run works on panel.root()
        // itself.
        const fs::path copy = panel.folder() / "wine_storage";
        if (on_wine) {
            command.insert(command.end(), {"--on", "wine", "--storage-copy", copy.string()});
        } else {
            command.insert(command.end(), {"--display", "headless"});
        }
        if (!scenario.script.empty()) {
            std::ofstream(panel.folder() / "input.txt") << scenario.script;
            command.insert(command.end(), {"--input", (panel.folder() / "input.txt").string()});
        }
        // The two runs need different file names, as the test compares the pictures after both
        // have ended.
        if (scenario.screenshot) {
            command.insert(
                command.end(),
                {"--screenshot", (panel.folder() / (on_wine ? "wine.png" : "panel.png")).string()});
        }
        // The scenario's own arguments end with the launcher's command line.
        command.insert(command.end(), scenario.arguments.begin(), scenario.arguments.end());
        // Both runs write the same trace file. Without this, a run that ended before writing its
        // trace would be given the events of the run before it. Removing a file that is not there
        // is no error.
        fs::remove(panel.trace_file());
        const ProcessResult result = testing_support::run_process(command, {}, patience);
        Outcome outcome;
        outcome.status = result.status;
        outcome.summary = lines_after_heading(result.out);
        outcome.trace =
            testing_support::json_lines(testing_support::read_host_file(panel.trace_file()));
        // A refused run has no copy: it left the storage as it was.
        outcome.storage = storage_of(on_wine && fs::exists(copy) ? copy : panel.root());
        outcome.error = result.err;
        return outcome;
    }

    HostPanel panel;
};

// The differences of two traces: events aligned by their names (the longest common run), then
// each aligned pair field by field.
void trace_differences(const std::vector<json>& panel, const std::vector<json>& wine,
                       std::vector<std::string>& out) {
    // Each event of both traces must have an "event" field, since it is read from constant
    // objects, where a missing key is not added.
    const std::size_t n = panel.size(), m = wine.size();
    // common[i][j] is the length of the longest common subsequence of names in panel from i on and
    // wine from j on. The extra row and column stay 0, which lets the fill below read i + 1 and j
    // + 1 at the ends; it runs backwards because each cell needs the later ones.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = panel[i]["event"] == wine[j]["event"]
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
    // Walks both traces forward by the table. With open, move, exit on the panel and open, exit
    // under Wine, the opens pair up; then common[2][1] is 1 and common[1][2] is 0, so move is
    // reported as panel_only and the exits pair up.
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && panel[i]["event"] == wine[j]["event"]) {
            const std::string name = panel[i]["event"];
            // The union of both events' fields, so that a field present on one side only is
            // compared too.
            std::set<std::string> keys;
            for (const auto& [key, value] : panel[i].items()) keys.insert(key);
            for (const auto& [key, value] : wine[j].items()) keys.insert(key);
            for (const std::string& key : keys) {
                // A field that is absent reads as null, and so equals one that is there with the
                // value null.
                if (panel[i].value(key, json()) != wine[j].value(key, json()))
                    out.push_back("trace." + name + "." + key + ": " +
                                  panel[i].value(key, json()).dump() + " on the panel, " +
                                  wine[j].value(key, json()).dump() + " under Wine");
            }
            ++i, ++j;
        } else if (j >= m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            // Reached when wine is used up, or when skipping the panel's event keeps at least as
            // long a common run; a tie skips the panel's event first.
            out.push_back("trace.panel_only." + panel[i]["event"].get<std::string>() + ": " +
                          panel[i].dump());
            ++i;
        } else {
            out.push_back("trace.wine_only." + wine[j]["event"].get<std::string>() + ": " +
                          wine[j].dump());
            ++j;
        }
    }
}

// The summary's lines by their kind (the words before the colon).
void summary_differences(const std::vector<std::string>& panel,
                         const std::vector<std::string>& wine, std::vector<std::string>& out) {
    // A line without a colon is its own kind, since substr then takes the whole line.
    const auto kind = [](const std::string& line) { return line.substr(0, line.find(':')); };
    for (const std::string& line : panel) {
        // Only presence is compared: neither the order of the lines nor how often one is repeated
        // makes a difference.
        if (std::ranges::find(wine, line) == wine.end())
            out.push_back("summary.panel_only." + kind(line) + ": " + line);
    }
    for (const std::string& line : wine) {
        if (std::ranges::find(panel, line) == panel.end())
            out.push_back("summary.wine_only." + kind(line) + ": " + line);
    }
}

// Reports a path once: as present on one side only, or as differing in its description. The whole
// description goes into the message, file contents included.
void storage_differences(const std::map<std::string, std::string>& panel,
                         const std::map<std::string, std::string>& wine,
                         std::vector<std::string>& out) {
    std::set<std::string> paths;
    for (const auto& [path, state] : panel) paths.insert(path);
    for (const auto& [path, state] : wine) paths.insert(path);
    for (const std::string& path : paths) {
        // Every path came from at least one of the maps, so when one iterator is at its end the
        // other may be dereferenced.
        const auto a = panel.find(path), b = wine.find(path);
        if (a == panel.end())
            out.push_back("storage.wine_only." + path + ": " + b->second);
        else if (b == wine.end())
            out.push_back("storage.panel_only." + path + ": " + a->second);
        else if (a->second != b->second)
            out.push_back("storage." + path + ": " + a->second + " on the panel, " + b->second +
                          " under Wine");
    }
}

// The pixels of the setup dialog's rectangle that differ, and of the screen around it.
void screenshot_differences(const fs::path& panel_png, const fs::path& wine_png,
                            const std::vector<json>& trace, std::vector<std::string>& out) {
    platform::gdi::RgbImage panel, wine;
    // read_png's result is taken as an error text, empty on success; joining the two reports
    // either failure or both.
    const std::string read =
        platform::gdi::read_png(panel_png, panel) + platform::gdi::read_png(wine_png, wine);
    if (!read.empty()) {
        out.push_back("screenshot.unreadable: " + read);
        return;
    }
    // The loop below uses one index for both pictures, so unequal sizes must end here.
    if (panel.width != wine.width || panel.height != wine.height) {
        out.push_back("screenshot.size: " + std::to_string(panel.width) + " x " +
                      std::to_string(panel.height) + " on the panel, " +
                      std::to_string(wine.width) + " x " + std::to_string(wine.height));
        return;
    }
    // The first window event gives the dialog's rectangle, with x1 and y1 just outside it. Without
    // such an event the rectangle is empty and every differing pixel counts as outside.
    const auto windows = testing_support::events_named(trace, "window");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!windows.empty()) {
        x0 = windows[0]["x"], y0 = windows[0]["y"];
        x1 = x0 + windows[0]["width"].get<int>(), y1 = y0 + windows[0]["height"].get<int>();
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            // Rows follow each other from the top: on an 800 wide screen, x 520 and y 285 give 285
            // * 800 + 520 = 228520.
            const std::size_t at = static_cast<std::size_t>(y) * panel.width + x;
            if (panel.pixels[at] == wine.pixels[at]) continue;
            // The conditional yields the counter itself, not a copy, so the increment lands on
            // inside or outside.
            ++(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside);
        }
    }
    const int area = (x1 - x0) * (y1 - y0);
    // Printed even when the differences are allowed, which gives the figure to put after "at most
    // " in an entry.
    std::cout << "[ figures  ] setup dialog: " << inside << " of " << area
              << " pixels differ inside it, " << outside << " outside\n";
    // The count has to come right after ": ", where DiffersOnlyAsAllowed reads it back to hold it
    // against the entry's bound.
    if (inside > 0)
        out.push_back("screenshot.dialog: " + std::to_string(inside) + " of " +
                      std::to_string(area) + " pixels differ");
    if (outside > 0)
        out.push_back("screenshot.outside: " + std::to_string(outside) + " pixels differ");
}

// Collects the differences of both runs as "key: details" strings, then settles them against the
// allowed list in two directions: each difference needs an entry, and each entry that applies to
// this scenario needs a difference. The failures do not end the test, so one run lists them all.
TEST_P(DifferentialTest, DiffersOnlyAsAllowed) {
    const Scenario& scenario = GetParam();
    scenario.set_up(panel);

    // Wine works on a copy, so the panel's root is as the scenario made it for the plain run.
    const Outcome wine = run(true);
    const Outcome simulated = run(false);

    std::vector<std::string> differences;
    if (simulated.status != wine.status)
        differences.push_back("status: " + std::to_string(simulated.status) + " on the panel, " +
                              std::to_string(wine.status) + " under Wine (" + wine.error + ")");
    trace_differences(simulated.trace, wine.trace, differences);
    summary_differences(simulated.summary, wine.summary, differences);
    storage_differences(simulated.storage, wine.storage, differences);
    if (scenario.screenshot)
        screenshot_differences(panel.folder() / "panel.png", panel.folder() / "wine.png",
                               simulated.trace, differences);

    const std::vector<Allowed> allowed = allowed_differences();
    std::set<std::string> used;
    for (const std::string& difference : differences) {
        // The key stops before the first ": ", so a trace difference in the code of an ioctl
        // becomes "AutomaticLaunch/trace.ioctl.code". An entry therefore allows a place to differ,
        // whatever the two values are.
        const std::string key = scenario.name + "/"s + difference.substr(0, difference.find(": "));
        // The first entry that matches is the only one marked as used. A wide pattern placed above
        // a narrower one takes its differences, and the narrower one then fails below as no longer
        // seen.
        const auto entry = std::ranges::find_if(
            allowed, [&key](const Allowed& a) { return matches(a.pattern, key); });
        if (entry == allowed.end()) {
            ADD_FAILURE() << "not allowed: " << scenario.name << "/" << difference;
            continue;
        }
        used.insert(entry->pattern);
        // A count of pixels is allowed up to the figure its entry names, so that a change of
        // the drawing shows even where the texts already differ.
        if (entry->reason.starts_with("at most ")) {
            // 8 is the length of "at most "; stoi reads the digits and stops at the first other
            // character. It throws when there is no number, so such a reason suits only
            // differences whose details start with a count.
            const int bound = std::stoi(entry->reason.substr(8));
            const int count = std::stoi(difference.substr(difference.find(": ") + 2));
            EXPECT_LE(count, bound) << scenario.name << "/" << difference;
        }
    }
    for (const Allowed& entry : allowed) {
        const std::string prefix = entry.pattern.substr(0, entry.pattern.find('/'));
        if (matches(prefix, scenario.name) && !used.contains(entry.pattern))
            ADD_FAILURE() << "allowed, but no longer differs: " << entry.pattern;
    }
}

// The fields are given by position: name, set_up, arguments, script, screenshot. Scenarios with a
// set_up of their own call default_panel first and then change what it made.
const Scenario scenarios[] = {
    // The boots of the end-to-end tests.
    {"AutomaticLaunch", default_panel, {}},
    {"SetupSwitch", default_panel, {"--", "-DEV"}},
    {"SwitchWithATrailingSpace", default_panel, {"--", "-DEV "}},
    {"MissingConfigurationDriver",
     [](HostPanel& panel) {
         default_panel(panel);
         panel.write_profile("[icf]\npresent = false\n");
     },
     {"--", "-DEV"}},
    {"RefusedStartMode",
     [](HostPanel& panel) {
         default_panel(panel);
         panel.write_profile("[icf]\nrefuse_start_mode = true\n");
     },
     {}},
    {"KoreanDesktop",
     [](HostPanel& panel) {
         default_panel(panel);
         // fs::remove takes a folder only when it is empty, as default_panel leaves this one.
         fs::remove(panel.root() / "Windows/Desktop");
         panel.add_folder("Windows/바탕 화면");
         panel.write_profile("code_page = 949\n");
     },
     {}},
    {"ReadOnlyProgramPassedOver",
     [](HostPanel& panel) {
         default_panel(panel);
         // Replaces the whole mode with reading by the owner, so that without a stored attribute
         // word storage_of reports 33 for the file instead of 32.
         fs::permissions(panel.root() / "Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_read);
     },
     {}},
    {"BadProfile",
     [](HostPanel& panel) {
         default_panel(panel);
         // The key is code_pag, not the code_page that KoreanDesktop sets; correcting it would
         // make this an ordinary boot.
         panel.write_profile("code_pag = 949\n");
     },
     {}},
    // The setup dialog's stories.
    {"ExitEndsTheDialog", default_panel, {"--", "-DEV"}, TAP_EXIT},
    {"CreateShortcutBeforeAnyChoice",
     default_panel,
     {"--", "-DEV"},
     TAP_CREATE_SHORTCUT + std::string(TAP_EXIT)},
    {"DoubleTap",
     default_panel,
     {"--", "-DEV"},
     TAP_CREATE_SHORTCUT + std::string(TAP_CREATE_SHORTCUT) + TAP_EXIT},
    {"RebootByTheResetDriver", default_panel, {"--", "-DEV"}, TAP_REBOOT + std::string(TAP_EXIT)},
    {"RebootByThePowerManager",
     [](HostPanel& panel) {
         default_panel(panel);
         panel.write_profile("[icf]\nidentity = \"another panel\"\n");
     },
     {"--", "-DEV"},
     TAP_REBOOT},
    {"RefusedReset",
     [](HostPanel& panel) {
         default_panel(panel);
         panel.write_profile("[htm]\nrefuse_map = true\n");
     },
     {"--", "-DEV"},
     TAP_REBOOT + std::string(TAP_EXIT)},
    {"UnmappedResetWord",
     [](HostPanel& panel) {
         default_panel(panel);
         panel.write_profile("[htm]\nleave_word_unmapped = true\n");
     },
     {"--boots", "2", "--", "-DEV"},
     TAP_REBOOT + std::string(TAP_EXIT)},
    {"BootsAgainAfterTheReset", default_panel, {"--boots", "3", "--", "-DEV"}, TAP_REBOOT},
    {"SetupDialogScreen", default_panel, {"--", "-DEV"}, "", true},
    {"SetupDialogOnAnOddScreen",
     [](HostPanel& panel) {
         default_panel(panel);
         // There is no script here, as the TAP_ points hold for the 800 x 480 screen, and no
         // screenshot: the dialog is compared through its trace events alone.
         panel.write_profile("[display]\nwidth = 1023\nheight = 601\n");
     },
     {"--", "-DEV"}},
};

// The generator makes names such as Scenarios/DifferentialTest.DiffersOnlyAsAllowed/KoreanDesktop,
// which a test filter can select.
INSTANTIATE_TEST_SUITE_P(Scenarios, DifferentialTest, testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Without Wine the run names what to install and ends before anything.
TEST(WineMissing, NamesThePackageAndEndsWithStatusTwo) {
    // A plain test outside the fixture, so it is not skipped where Wine is absent; the panel is
    // filled as for a boot that could succeed.
    HostPanel panel;
    default_panel(panel);
    const fs::path empty = panel.folder() / "no_programs";
    fs::create_directory(empty);

    testing_support::ProcessSetup setup;
    // PATH names only an empty folder, so wine is not found even on a machine that has it.
    setup.environment = {"PATH=" + empty.string()};

    const ProcessResult run = testing_support::run_process(
        {VANTREL_BINARY, "--panel", panel.profile().string(), "--on", "wine"}, setup, patience);

    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("wine is not installed (install the Debian package wine64)"),
              std::string::npos)
        << run.err;
    // A boot would have written this shortcut, so its absence shows that the refusal came first.
    EXPECT_FALSE(panel.exists("Flash Disk/SHORTCUT/Vantrel.lnk"));
}

struct RefusedOptions {
    const char* name;
    // The word "EXISTING" stands for the panel's folder, whose path is known only once the test
    // runs.
    std::vector<std::string> arguments;
    // Looked for anywhere in standard error, so it may be just part of the message.
    const char* message;
};

void PrintTo(const RefusedOptions& c, std::ostream* out) {
    *out << c.name;
}

// Has no check for Wine: the options must be refused whether or not it is installed.
class RefusedWineOptions : public testing::TestWithParam<RefusedOptions> {};

TEST_P(RefusedWineOptions, EndWithStatusTwoAndSaySo) {
    HostPanel panel;
    std::vector<std::string> command = {VANTREL_BINARY, "--panel", panel.profile().string()};
    // Only an argument that is exactly "EXISTING" is replaced; the others are passed on as they
    // stand.
    for (const std::string& argument : GetParam().arguments)
        command.push_back(argument == "EXISTING" ? panel.folder().string() : argument);

    const ProcessResult run = testing_support::run_process(command, {}, patience);

    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // This test adds nothing to the panel, so a "Flash Disk" could only have come from the run.
    EXPECT_FALSE(panel.exists("Flash Disk"));
}

const RefusedOptions refused_options[] = {
    {"OnSomethingElse", {"--on", "dosbox"}, "--on takes wine, not dosbox"},
    {"StorageCopyWithoutWine",
     {"--storage-copy", "x"},
     "--storage-copy is for a run with --on wine"},
    {"WithScratch", {"--on", "wine", "--scratch"}, "--scratch is not for a run with --on wine"},
    {"InAWindow",
     {"--on", "wine", "--display", "window"},
     "--display window is not for a run with --on wine"},
    {"StorageCopyThatExists", {"--on", "wine", "--storage-copy", "EXISTING"}, "exists already"},
};

INSTANTIATE_TEST_SUITE_P(Options, RefusedWineOptions, testing::ValuesIn(refused_options),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
