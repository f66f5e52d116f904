// vantrel check on small panel images, each with one defect, and on a generated fleet.
#include "support/folder_snapshot.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing_support::folder_snapshot;
using testing_support::read_host_file;
using testing_support::run_process;

constexpr std::chrono::seconds patience{120};

void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string shortcut(const std::string& command) {
    return std::to_string(command.size()) + "#" + command + std::string(1, '\0');
}

// A panel image with nothing wrong: a program, the shell, two shortcuts (one a bare name), the
// launcher's own shortcut as it writes it, and a desktop.
void make_clean_root(const fs::path& root) {
    write_file(root / "Flash Disk/Run/Run1/Panel.exe", "program");
    write_file(root / "Windows/explorer.exe", "shell");
    write_file(root / "Windows/calc.exe", "calculator");
    write_file(root / "Flash Disk/SHORTCUT/Panel.lnk",
               shortcut("\"\\Flash Disk\\Run\\Run1\\Panel.exe\""));
    write_file(root / "Flash Disk/SHORTCUT/Calculator.lnk", shortcut("calc.exe"));
    write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk",
               shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV"));
    fs::create_directories(root / "Windows/Desktop");
}

std::vector<nlohmann::json> json_lines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(read_host_file(file));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

struct DefectCase {
    const char* label;
    std::function<void(const fs::path& root)> spoil;  // on a clean root
    const char* code;                                 // empty: nothing is found
    const char* path;                                 // the finding's path, or "" for null
    const char* profile = nullptr;                    // a panel.toml beside the root
};

const std::vector<DefectCase> defect_cases = {
    {"clean", [](const fs::path&) {}, "", ""},
    {"read_only_program",
     [](const fs::path& root) {
         fs::permissions(root / "Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_read);
     },
     "run_entry_attributes", "\\Flash Disk\\Run\\Run1\\Panel.exe"},
    {"backup_name",
     [](const fs::path& root) {
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe",
                    root / "Flash Disk/Run/Run1/Panel.exe.bak");
     },
     "run_entry_name", "\\Flash Disk\\Run\\Run1\\Panel.exe.bak"},
    {"short_name",
     [](const fs::path& root) {
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe", root / "Flash Disk/Run/Run1/ab");
     },
     "run_entry_short_name", "\\Flash Disk\\Run\\Run1\\ab"},
    {"long_name",
     [](const fs::path& root) {
         fs::rename(root / "Flash Disk/Run/Run1/Panel.exe",
                    root / ("Flash Disk/Run/Run1/" + std::string(75, 'p') + ".exe"));
     },
     "run_entry_too_long", ""},
    {"no_program", [](const fs::path& root) { fs::remove(root / "Flash Disk/Run/Run1/Panel.exe"); },
     "shell_started", ""},
    {"card_only",
     [](const fs::path& root) {
         fs::remove_all(root / "Flash Disk/Run/Run1");
         write_file(root / "SD Card/Run/Run1/Panel.exe", "program");
     },
     "started_from_sd_card", "\\SD Card\\Run\\Run1\\Panel.exe"},
    {"no_count",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk", "\"\\Windows\\calc.exe\"");
     },
     "shortcut_no_count", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"wrong_count",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk",
                    std::string("50#\"\\Windows\\calc.exe\"\0", 23));
     },
     "shortcut_count_mismatch", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"undecodable",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Bad.lnk", shortcut("\"\\Windows\\\x81.exe\""));
     },
     "shortcut_undecodable", "\\Flash Disk\\SHORTCUT\\Bad.lnk"},
    {"missing_target",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Gone.lnk", shortcut("gone.exe"));
     },
     "shortcut_target_missing", "\\Flash Disk\\SHORTCUT\\Gone.lnk"},
    {"desktop_in_the_way",
     [](const fs::path& root) {
         write_file(root / "Windows/Desktop/Panel.lnk", "old");
         fs::permissions(root / "Windows/Desktop/Panel.lnk", fs::perms::owner_read);
     },
     "shortcut_not_copied", "\\Flash Disk\\SHORTCUT\\Panel.lnk"},
    {"no_desktop", [](const fs::path& root) { fs::remove(root / "Windows/Desktop"); }, "no_desktop",
     "\\Windows\\바탕 화면"},
    {"own_missing",
     [](const fs::path& root) { fs::remove(root / "Flash Disk/SHORTCUT/Vantrel.lnk"); },
     "own_shortcut_missing", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"own_empty",
     [](const fs::path& root) { write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk", ""); },
     "own_shortcut_empty", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"own_different",
     [](const fs::path& root) {
         write_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk",
                    shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\""));
     },
     "own_shortcut_different", "\\Flash Disk\\SHORTCUT\\Vantrel.lnk"},
    {"setup_at_boot", [](const fs::path&) {}, "setup_at_boot", "",
     "root = \"fs\"\n[icf]\nstart_mode = 1\n"},
};

class CheckCommand : public testing::Test {
protected:
    CheckCommand()
        : m_folder(fs::temp_directory_path() / ("vantrel-check-" + std::to_string(getpid()))) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    ~CheckCommand() override {
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    testing_support::ProcessResult check(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {VANTREL_BINARY, "check"});
        testing_support::ProcessSetup setup;
        // A folder that is not there: the check needs none, and makes none.
        setup.environment = {"TMPDIR=" + temporary_folder().string()};
        return run_process(arguments, setup, patience);
    }
    fs::path temporary_folder() const { return m_folder / "temporary"; }
    fs::path m_folder;
};

TEST_F(CheckCommand, FindsEachDefectWithItsCodeAndPathAndLeavesTheImagesAsTheyWere) {
    std::vector<std::string> arguments{"--jobs", "4", "--setup", "--json",
                                       (m_folder / "report.jsonl").string()};
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const auto& c : defect_cases) {
        const fs::path panel = m_folder / c.label;
        const fs::path root = c.profile ? panel / "fs" : panel;
        make_clean_root(root);
        c.spoil(root);
        if (c.profile) write_file(panel / "panel.toml", c.profile);
        before[c.label] = folder_snapshot(panel);
        arguments.push_back(panel.string());
    }
    const auto result = check(arguments);
    EXPECT_EQ(result.status, 1) << result.err;

    const auto reports = json_lines(m_folder / "report.jsonl");
    ASSERT_EQ(reports.size(), defect_cases.size());
    for (std::size_t i = 0; i < defect_cases.size(); ++i) {
        const DefectCase& c = defect_cases[i];
        const auto& report = reports[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(report["panel"], (m_folder / c.label).string());
        EXPECT_TRUE(report["setup"]["shown"].get<bool>());
        if (*c.code == '\0') {
            EXPECT_TRUE(report["findings"].empty()) << report.dump();
        } else {
            bool found = false;
            for (const auto& finding : report["findings"]) {
                if (finding["code"] != c.code) continue;
                found = true;
                if (*c.path != '\0') {
                    EXPECT_EQ(finding["path"], c.path);
                }
                EXPECT_FALSE(finding["message"].get<std::string>().empty());
            }
            EXPECT_TRUE(found) << report.dump();
        }
        EXPECT_EQ(folder_snapshot(m_folder / c.label), before[c.label]);
    }
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

// A profile inside an image is the image's word, not the user's: it may not have the check run
// the image's programs on the host, nor lead it to a root outside the image.
TEST_F(CheckCommand, RunsNoProgramOfTheImageAndReadsNoRootOutsideIt) {
    const fs::path marker = m_folder / "the image's program ran";
    const fs::path runs = m_folder / "runs_its_program";
    make_clean_root(runs / "fs");
    write_file(runs / "fs/Flash Disk/Run/Run1/Panel.exe",
               "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(runs / "fs/Flash Disk/Run/Run1/Panel.exe", fs::perms::owner_all);
    write_file(runs / "panel.toml", "root = \"fs\"\n[shell]\nrun_host_programs = true\n");

    // Each leads to a clean root beside the image, which the check must not boot.
    make_clean_root(m_folder / "beside");
    const fs::path climbs = m_folder / "climbs_out";
    write_file(climbs / "panel.toml", "root = \"../beside\"\n");
    const fs::path absolute = m_folder / "names_an_absolute_root";
    write_file(absolute / "panel.toml", "root = \"" + (m_folder / "beside").string() + "\"\n");
    const fs::path linked = m_folder / "links_out";
    write_file(linked / "panel.toml", "root = \"fs\"\n");
    fs::create_directory_symlink(m_folder / "beside", linked / "fs");

    const auto result = check({"--json", (m_folder / "report.jsonl").string(), runs.string(),
                               climbs.string(), absolute.string(), linked.string()});

    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_FALSE(fs::exists(marker));
    const auto reports = json_lines(m_folder / "report.jsonl");
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0]["started"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    for (std::size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i]["panel"].get<std::string>());
        EXPECT_TRUE(reports[i]["mode"].is_null());
        ASSERT_EQ(reports[i]["findings"].size(), 1u) << reports[i].dump();
        EXPECT_EQ(reports[i]["findings"][0]["code"], "root_outside_image");
    }
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

// A listed empty folder below a link of the image is not made through it, and the folder the link
// leads to stays as it was.
TEST_F(CheckCommand, MakesNoListedFolderThroughALink) {
    const fs::path outside = m_folder / "outside";
    fs::create_directories(outside);
    const fs::path panel = m_folder / "lists_below_a_link";
    make_clean_root(panel / "fs");
    write_file(panel / "panel.toml", "root = \"fs\"\n");
    fs::create_directory_symlink(outside, panel / "fs/Windows/Out");
    write_file(panel / "empty_folders.txt", "fs/Windows/Out/made\n");

    const auto result = check({"--json", (m_folder / "report.jsonl").string(), panel.string()});

    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_TRUE(fs::is_empty(outside));
    const auto reports = json_lines(m_folder / "report.jsonl");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0]["findings"].size(), 1u) << reports[0].dump();
    EXPECT_EQ(reports[0]["findings"][0]["code"], "unreadable");
    EXPECT_NE(reports[0]["findings"][0]["message"].get<std::string>().find("is a link"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(temporary_folder()));
}

TEST_F(CheckCommand, ReportsEveryPanelOfAFleetOnce) {
    constexpr int fleet = 240;
    std::vector<std::string> arguments{"--jobs", "6", "--json",
                                       (m_folder / "fleet.jsonl").string()};
    std::set<std::string> with_errors;
    for (int i = 0; i < fleet; ++i) {
        const fs::path root = m_folder / ("panel-" + std::to_string(i));
        make_clean_root(root);
        if (i % 7 == 3) {
            fs::remove(root / "Windows/Desktop");
            with_errors.insert(root.string());
        }
        arguments.push_back(root.string());
    }
    const auto result = check(arguments);
    EXPECT_EQ(result.status, 1) << result.err;
    const auto reports = json_lines(m_folder / "fleet.jsonl");
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(fleet));
    std::set<std::string> reported;
    for (int i = 0; i < fleet; ++i) {
        const auto& report = reports[static_cast<std::size_t>(i)];
        const std::string panel = report["panel"];
        reported.insert(panel);
        bool error = false;
        for (const auto& finding : report["findings"]) error = error || finding["level"] == "error";
        EXPECT_EQ(error, with_errors.contains(panel)) << report.dump();
    }
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(fleet));

    // The same fleet without its broken panels passes.
    std::vector<std::string> clean{"--jobs", "6"};
    for (const auto& argument : arguments)
        if (argument.find("panel-") != std::string::npos && !with_errors.contains(argument))
            clean.push_back(argument);
    EXPECT_EQ(check(clean).status, 0);
}

// Each panel's picture after its boot, named after its place and its argument: the shell's
// desktop where the launcher started it, the program's stand-in where it started a program.
TEST_F(CheckCommand, WritesEachPanelsPicture) {
    const fs::path with_program = m_folder / "with-program";
    const fs::path without = m_folder / "without";
    make_clean_root(with_program);
    make_clean_root(without);
    fs::remove_all(without / "Flash Disk/Run/Run1");
    const fs::path pictures = m_folder / "pictures";
    fs::create_directories(pictures);

    const auto result =
        check({"--screenshots", pictures.string(), with_program.string(), without.string()});
    // The shell started for want of a program is an error of the second image's.
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string program = read_host_file(pictures / "0001-with-program.png");
    const std::string desktop = read_host_file(pictures / "0002-without.png");
    EXPECT_EQ(program.substr(1, 3), "PNG");
    EXPECT_EQ(desktop.substr(1, 3), "PNG");
    EXPECT_NE(program, desktop);
}

struct BadArguments {
    const char* label;
    std::vector<std::string> arguments;
};

class CheckArguments : public CheckCommand, public testing::WithParamInterface<BadArguments> {};

TEST_P(CheckArguments, AreRefusedWithStatusTwo) {
    const auto result = check(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("vantrel check:"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, CheckArguments,
    testing::Values(BadArguments{"no_panel", {}},
                    BadArguments{"no_panel_after_options", {"--setup"}},
                    BadArguments{"zero_jobs", {"--jobs", "0", "default"}},
                    BadArguments{"jobs_not_a_number", {"--jobs=many", "default"}},
                    BadArguments{"unknown_option", {"--fast", "default"}},
                    BadArguments{"json_in_missing_folder",
                                 {"--json", "/nonexistent/r.jsonl", "default"}},
                    BadArguments{"pictures_in_missing_folder",
                                 {"--screenshots", "/nonexistent/pictures", "default"}}),
    [](const testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.label); });

}  // namespace
