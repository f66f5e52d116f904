// vantrel check on images that would cost it more than the panel: a shortcut the size of a
// disk, folders deeper than any panel path, an entry the user running the check may not read.
#include "clean_image.h"
#include "support/host_panel.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::read_host_file;

constexpr std::chrono::seconds patience{120};
constexpr std::size_t check_memory_cap = std::size_t{512} << 20;

using check_testing::make_clean_root;
using check_testing::shortcut;
using check_testing::write_file;

// The one report of a check of one panel, written to a JSON file.
nlohmann::json only_report(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(read_host_file(file));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines.size() == 1 ? lines.front() : nlohmann::json();
}

// Finding codes with their paths, each with its message.
std::map<std::string, std::string> findings_of(const nlohmann::json& report) {
    std::map<std::string, std::string> found;
    for (const auto& finding : report["findings"]) {
        const std::string path = finding["path"].is_null() ? "" : finding["path"];
        found[finding["code"].get<std::string>() + " " + path] = finding["message"];
    }
    return found;
}

class HostileImage : public testing::Test {
protected:
    HostileImage() { fs::create_directories(m_folder / "out"); }

    // Checks the panel at root, its report written to report_file().
    testing_support::ProcessResult check(const fs::path& root,
                                         testing_support::ProcessSetup setup = {}) const {
        return testing_support::run_process(
            {VANTREL_BINARY, "check", "--json", report_file().string(), root.string()}, setup,
            patience);
    }
    fs::path report_file() const { return m_folder / "out/report.jsonl"; }

    const testing_support::TemporaryFolder m_temporary{"vantrel-hostile-"};
    const fs::path m_folder = m_temporary.path();
};

TEST_F(HostileImage, ReadsOfAHugeShortcutNoMoreThanTheDesktopDoes) {
    const fs::path root = m_folder / "huge_shortcuts";
    make_clean_root(root);
    // Each command is followed by holes, zeros to whoever reads them, up to 1.5 GB.
    const auto write_huge = [&root](const std::string& name, const std::string& head) {
        const fs::path file = root / "Flash Disk/SHORTCUT" / name;
        write_file(file, head);
        fs::resize_file(file, std::uintmax_t{1536} << 20);
    };
    write_huge("Calculator.lnk", shortcut("calc.exe"));
    write_huge("Wrong.lnk", "50#calc.exe");
    write_huge("Vantrel.lnk", shortcut("\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV"));

    testing_support::ProcessSetup setup;
    setup.memory_cap = check_memory_cap;
    const auto result = check(root, setup);

    EXPECT_EQ(result.status, 1) << result.err;
    const nlohmann::json report = only_report(report_file());
    EXPECT_EQ(report["failed"], 0) << report.dump();
    std::vector<std::string> found;
    for (const auto& [finding, message] : findings_of(report)) {
        found.push_back(finding);
        EXPECT_NE(message.find("the desktop reads only its first 4096"), std::string::npos)
            << message;
    }
    EXPECT_EQ(found, (std::vector<std::string>{
                         "own_shortcut_different \\Flash Disk\\SHORTCUT\\Vantrel.lnk",
                         "shortcut_count_mismatch \\Flash Disk\\SHORTCUT\\Wrong.lnk"}))
        << report.dump();
}

// Folders named "d", one in the other, made by descriptor: their paths are far longer than a
// host path may be.
void nest_folders(const fs::path& top, int depth) {
    fs::create_directories(top);
    int folder = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && folder >= 0; ++level) {
        const int made = mkdirat(folder, "d", 0755) == 0
                             ? openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        close(folder);
        folder = made;
    }
    if (folder >= 0) close(folder);
}

TEST_F(HostileImage, WalksADeepImageInBoundedMemoryAndSaysWhereThePanelsPathsEnd) {
    const fs::path root = m_folder / "deep";
    make_clean_root(root);
    nest_folders(root / "Windows/Deep", 6000);

    testing_support::ProcessSetup setup;
    setup.memory_cap = check_memory_cap;
    const auto result = check(root, setup);

    EXPECT_EQ(result.status, 0) << result.err;
    const nlohmann::json report = only_report(report_file());
    EXPECT_EQ(report["started"], "\\Flash Disk\\Run\\Run1\\Panel.exe") << report.dump();
    // The deepest folder a panel path of MAX_PATH - 1 characters names: what it holds is out of
    // the panel's reach.
    std::string edge = "\\Windows\\Deep";
    while (edge.size() + 2 <= 259) edge += "\\d";
    EXPECT_EQ(findings_of(report).count("image_too_deep " + edge), 1u) << report.dump();
}

struct UnreadableCase {
    const char* label;
    const char* path;  // below the root
    const char* panel_path;
    const char* remedy;
    int failed_copies;  // as a plain boot of the image by the same user counts them
};

class UnreadableEntry : public HostileImage, public testing::WithParamInterface<UnreadableCase> {};

// Mode 000 stops every user but root: run by root, the check drops to nobody, and the image and
// the folders the check writes to are opened to that user.
TEST_P(UnreadableEntry, IsAFindingOfItsOwnAndThePanelIsStillChecked) {
    const UnreadableCase& c = GetParam();
    const fs::path root = m_folder / "image";
    make_clean_root(root);
    write_file(root / "Windows/notes.txt", "notes");
    write_file(root / "Windows/Private/key.txt", "key");
    testing_support::ProcessSetup setup;
    if (geteuid() == 0) {
        setup.user = testing_support::ProcessSetup::User{65534, 65534};
        for (const fs::path& folder : {m_folder, m_folder / "out"})
            fs::permissions(folder, fs::perms::all);
        constexpr fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read;
        constexpr fs::perms enterable =
            readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(root, enterable);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            fs::permissions(entry.path(), entry.is_directory() ? enterable : readable);
    }
    fs::permissions(root / c.path, fs::perms::none);

    const auto result = check(root, setup);

    const nlohmann::json report = only_report(report_file());
    EXPECT_EQ(report["mode"], "automatic") << result.err << report.dump();
    EXPECT_EQ(report["started"], "\\Flash Disk\\Run\\Run1\\Panel.exe");
    EXPECT_EQ(report["failed"], c.failed_copies) << report.dump();
    const auto found = findings_of(report);
    const auto unreadable = found.find(std::string("entry_unreadable ") + c.panel_path);
    ASSERT_NE(unreadable, found.end()) << report.dump();
    EXPECT_EQ(report["findings"][0]["level"], "warning");
    EXPECT_NE(
        unreadable->second.find(std::string(c.remedy) + " '" + (root / c.path).string() + "'"),
        std::string::npos)
        << unreadable->second;
    EXPECT_FALSE(std::ranges::any_of(found, [](const auto& finding) {
        return finding.first.starts_with("unreadable ");
    })) << report.dump();
}

INSTANTIATE_TEST_SUITE_P(
    ModeZero, UnreadableEntry,
    testing::Values(UnreadableCase{"file_the_boot_never_reads", "Windows/notes.txt",
                                   "\\Windows\\notes.txt", "chmod a+r", 0},
                    UnreadableCase{"folder", "Windows/Private", "\\Windows\\Private", "chmod a+rx",
                                   0},
                    UnreadableCase{"shortcut_the_boot_copies", "Flash Disk/SHORTCUT/Calculator.lnk",
                                   "\\Flash Disk\\SHORTCUT\\Calculator.lnk", "chmod a+r", 1}),
    [](const testing::TestParamInfo<UnreadableCase>& info) {
        return std::string(info.param.label);
    });

}  // namespace
