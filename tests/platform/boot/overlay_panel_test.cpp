// The overlay a check or a --scratch run boots on: the folders of empty_folders.txt are made in it,
// in memory, under the rules of the bundled panel's copy, and the image is only read.
#include "platform/boot/overlay_panel.h"

#include "support/folder_snapshot.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::storage::OverlayStorage;

void write_file(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A list and its outcome. An empty error means that the list is accepted, even when no folders are
// expected.
struct ListedCase {
    const char* name;
    std::string list;  // empty_folders.txt
    // Folders of the panel's there afterwards; none when the list is refused.
    std::vector<std::u16string> folders;
    std::string error;  // a part of the reason for a refusal
};

void PrintTo(const ListedCase& c, std::ostream* out) {
    *out << c.name;
}

class OverlayPanel : public testing::TestWithParam<ListedCase> {
protected:
    // Builds an image with a program, an empty fs/Windows and two links in it. The members are
    // initialised before this body runs, so panel() can be used here.
    OverlayPanel() {
        write_file(panel() / "panel.toml", "root = \"fs\"\n");
        write_file(panel() / "fs/Flash Disk/Run/Run1/Panel.exe", "program");
        fs::create_directories(panel() / "fs/Windows");
        fs::create_directories(m_folder / "outside");
        // Leads out of the panel's folder, so a folder made below it would land in outside.
        fs::create_directory_symlink(m_folder / "outside", panel() / "fs/Windows/Out");
        // The target is relative to the link's own folder, so from fs/Windows it leads to fs/Flash
        // Disk and stays within the image.
        fs::create_directory_symlink("../Flash Disk", panel() / "fs/Windows/In");
    }
    fs::path panel() const { return m_folder / "panel"; }

    // Declared before m_folder because members are initialised in order of declaration and
    // m_folder takes its path from this one.
    const testing_support::TemporaryFolder m_temporary{"vantrel-overlay-"};
    const fs::path m_folder = m_temporary.path();
};

TEST_P(OverlayPanel, MakesTheListedFoldersInMemoryAlone) {
    const ListedCase& c = GetParam();
    write_file(panel() / "empty_folders.txt", c.list);
    // Taken once the list is written and covering outside as well, so a folder made through the
    // link would show in the comparison at the end, which accepted and refused lists both reach.
    const auto before = testing_support::folder_snapshot(m_folder);
    const auto source = platform::boot::panel_source(panel().string());
    ASSERT_TRUE(source) << source.error();

    const auto layers = platform::boot::overlay_panel(*source);

    if (c.error.empty()) {
        ASSERT_TRUE(layers) << layers.error();
        OverlayStorage overlay(*layers);
        for (const std::u16string& folder : c.folders) {
            // Equality, not a bit test: a listed folder carries no attribute besides the directory
            // bit.
            EXPECT_EQ(overlay.attributes(folder), FILE_ATTRIBUTE_DIRECTORY);
        }
        // A file of the image stays visible through the overlay beside the folders made in memory.
        EXPECT_EQ(overlay.attributes(u"\\Flash Disk\\Run\\Run1\\Panel.exe"),
                  FILE_ATTRIBUTE_ARCHIVE);
    } else {
        ASSERT_FALSE(layers);
        EXPECT_NE(layers.error().find(c.error), std::string::npos) << layers.error();
    }
    EXPECT_EQ(testing_support::folder_snapshot(m_folder), before);
}

// fs/Temp/a/b must also make its parents, hence \Temp in the expected folders. fs/windows/Desktop
// has to land in the existing Windows, as the panel's names ignore case. other/made lies in the
// panel's folder but not below its root, so it is accepted with nothing to look for. A link on the
// way is refused even when it stays within the image.
const ListedCase listed_cases[] = {
    {"folders_of_the_root",
     "# made at boot\nfs/Windows/Desktop\nfs/Temp/a/b\n",
     {u"\\Windows\\Desktop", u"\\Temp", u"\\Temp\\a\\b"},
     ""},
    {"folder_the_image_holds", "fs/Flash Disk/Run\n", {u"\\Flash Disk\\Run"}, ""},
    {"named_in_another_case_than_in_the_image",
     "fs/windows/Desktop\n",
     {u"\\Windows\\Desktop"},
     ""},
    {"folder_of_the_panel_outside_the_root", "other/made\n", {}, ""},
    {"below_a_link_out_of_the_image", "fs/Windows/Out/made\n", {}, "is a link"},
    {"below_a_link_within_the_image", "fs/Windows/In/made\n", {}, "is a link"},
    {"below_a_file", "fs/Flash Disk/Run/Run1/Panel.exe/made\n", {}, "is not a folder"},
};

INSTANTIATE_TEST_SUITE_P(Lists, OverlayPanel, testing::ValuesIn(listed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
