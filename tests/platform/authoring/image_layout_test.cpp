// The image vantrel init lays out: what it holds, a profile of this build's defaults, and a
// folder it refuses, left as it was.
#include "platform/authoring/image_layout.h"
#include "platform/boot/bundled_panel.h"
#include "platform/panel/profile_loader.h"
#include "support/folder_snapshot.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::authoring::ImageLanguage;
using platform::authoring::lay_out_image;
using namespace std::string_literals;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    // The constraint limits the template to types with a name member, so other types keep
    // googletest's own printing.
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

// Every entry below a folder: files with their bytes, folders with "/".
std::map<std::string, std::string> entries_of(const fs::path& folder) {
    // A map sorts by name, so two listings compare equal whatever order the host walks the folder
    // in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Names are relative to the folder, which lets a listing be compared with a fixed table
        // although the scratch folder's own path may differ.
        const std::string name = fs::relative(entry.path(), folder).string();
        entries[name] = entry.is_directory() ? "/" : testing_support::read_host_file(entry.path());
    }
    return entries;
}

// One language and what the image must show for it: the code page expected in the profile, and the
// desktop folder's and the shortcut's names as UTF-8 host names.
struct LayoutCase {
    const char* name;
    ImageLanguage language;
    unsigned code_page;
    std::string desktop;
    std::string shortcut;
};

class ImageLayoutTest : public testing::TestWithParam<LayoutCase> {
protected:
    // googletest builds a fresh fixture for each case, so the two languages do not lay out into
    // the same HostPanel object's folder.
    testing_support::HostPanel scratch;
};

TEST_P(ImageLayoutTest, HoldsWhatABundledPanelHolds) {
    const LayoutCase& c = GetParam();
    // The test makes neither new nor image, so the layout has to create the missing parent as
    // well.
    const fs::path image = scratch.folder() / "new/image";

    const auto laid = lay_out_image(image, c.language);

    ASSERT_TRUE(laid.ok()) << laid.error().reason;
    auto entries = entries_of(image);
    // Checked before the erase, since erasing a key that is not there does nothing and would hide
    // a missing profile. The profile's text is left out of the table below and is judged by
    // loading it instead.
    ASSERT_TRUE(entries.contains("panel.toml"));
    entries.erase("panel.toml");
    // The whole maps are compared, so an extra entry fails just as a missing one does. The
    // shortcut's 32 counts the command with its quotes: 11 for \Flash Disk, 4 for \Run, 5 for
    // \Run1, 10 for \Panel.exe and 2 quotes. The s suffix keeps the closing zero byte, which a
    // plain literal would lose on its way into a string.
    EXPECT_EQ(entries,
              (std::map<std::string, std::string>{
                  {"empty_folders.txt",
                   "# Folders that must exist but start empty, relative to this file's "
                   "folder: git keeps no\n# empty folders, and a copy of the panel "
                   "creates them.\nfs/Windows/" +
                       c.desktop + "\n"},
                  {"fs", "/"},
                  {"fs/Windows", "/"},
                  {"fs/Windows/explorer.exe", "placeholder for the panel shell\n"},
                  {"fs/Windows/" + c.desktop, "/"},
                  {"fs/Flash Disk", "/"},
                  {"fs/Flash Disk/Run", "/"},
                  {"fs/Flash Disk/Run/Run1", "/"},
                  {"fs/Flash Disk/Run/Run1/Panel.exe", "placeholder for the panel application\n"},
                  {"fs/Flash Disk/SHORTCUT", "/"},
                  {"fs/Flash Disk/SHORTCUT/" + c.shortcut,
                   "32#\"\\Flash Disk\\Run\\Run1\\Panel.exe\"\0"s},
              }));
    // The list is read as the copies read it.
    const auto listed = platform::boot::listed_empty_folders(image);
    ASSERT_TRUE(listed.ok()) << listed.error();
    // The two lines starting with # are skipped and the entry stays relative to the image, not
    // joined to it.
    EXPECT_EQ(*listed, std::vector<fs::path>{"fs/Windows/" + c.desktop});

    const auto profile = platform::load_profile(image / "panel.toml");
    ASSERT_TRUE(profile.ok()) << profile.error();
    // Expected values come from the build and not from literals, so changing a default changes
    // what the laid out profile must say without an edit here.
    const platform::Profile defaults = platform::default_profile();
    // The root comes back joined to the folder of panel.toml, so the image can be loaded by its
    // own path.
    EXPECT_EQ(profile->root, image / "fs");
    // The code page is the one setting here taken from the case and not from the defaults: 1252
    // for English, 949 for Korean.
    EXPECT_EQ(profile->code_page, c.code_page);
    EXPECT_EQ(profile->icf.present, defaults.icf.present);
    EXPECT_EQ(profile->icf.start_mode, defaults.icf.start_mode);
    EXPECT_EQ(profile->icf.identity, defaults.icf.identity);
    EXPECT_EQ(profile->icf.refuse_start_mode, defaults.icf.refuse_start_mode);
    EXPECT_EQ(profile->icf.refuse_identity, defaults.icf.refuse_identity);
    EXPECT_EQ(profile->htm.present, defaults.htm.present);
    EXPECT_EQ(profile->htm.refuse_setup, defaults.htm.refuse_setup);
    EXPECT_EQ(profile->htm.refuse_map, defaults.htm.refuse_map);
    EXPECT_EQ(profile->htm.leave_word_unmapped, defaults.htm.leave_word_unmapped);
    EXPECT_EQ(profile->shell.run_host_programs, defaults.shell.run_host_programs);
    EXPECT_EQ(profile->display.width, defaults.display.width);
    EXPECT_EQ(profile->display.height, defaults.display.height);
    EXPECT_EQ(profile->display.bits_per_pixel, defaults.display.bits_per_pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ImageLayoutTest,
    testing::Values(LayoutCase{"English", ImageLanguage::english, 1252, "Desktop", "Panel.lnk"},
                    LayoutCase{"Korean", ImageLanguage::korean, 949, "바탕 화면", "패널.lnk"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refusals below: a folder that exists but holds nothing is not taken. One
// file at the deepest level stands for the layout, whose full content is compared above.
TEST(ImageLayout, AnEmptyFolderIsLaidOutIn) {
    testing_support::HostPanel scratch;
    const fs::path image = scratch.folder() / "image";
    fs::create_directory(image);

    const auto laid = lay_out_image(image, ImageLanguage::english);

    ASSERT_TRUE(laid.ok()) << laid.error().reason;
    EXPECT_TRUE(fs::is_regular_file(image / "fs/Flash Disk/Run/Run1/Panel.exe"));
}

// A way to occupy the image's path, and the words that must follow that path in the refusal. The
// reason starts with a space because it is appended straight to the path.
struct TakenCase {
    const char* name;
    void (*make)(const fs::path& image);
    const char* reason;
};

class TakenFolderTest : public testing::TestWithParam<TakenCase> {};

TEST_P(TakenFolderTest, IsRefusedAndLeftAsItWas) {
    testing_support::HostPanel scratch;
    const fs::path image = scratch.folder() / "image";
    GetParam().make(image);
    // The snapshot covers the parent of the image, so something left beside the image would show
    // up as well as a change within it.
    const auto before = testing_support::folder_snapshot(scratch.folder());

    const auto laid = lay_out_image(image, ImageLanguage::english);

    ASSERT_FALSE(laid.ok());
    EXPECT_TRUE(laid.error().folder_taken);
    // Path and reason are searched for as one string, so the message must name this very folder
    // right before the reason.
    EXPECT_NE(laid.error().reason.find(image.string() + GetParam().reason), std::string::npos)
        << laid.error().reason;
    EXPECT_EQ(testing_support::folder_snapshot(scratch.folder()), before);
}

// The streams are temporaries, closed at the end of their statement, so their bytes are on the
// host before the snapshot is taken. The last case holds a single empty folder, which already
// counts as not empty.
INSTANTIATE_TEST_SUITE_P(
    Folders, TakenFolderTest,
    testing::Values(TakenCase{"File",
                              [](const fs::path& image) { std::ofstream(image) << "notes"; },
                              " exists and is not a folder"},
                    TakenCase{"FolderWithAFile",
                              [](const fs::path& image) {
                                  // The folder has to come first, since an ofstream creates no
                                  // folders and would fail silently.
                                  fs::create_directory(image);
                                  std::ofstream(image / "panel.toml") << "code_page = 949\n";
                              },
                              " exists and is not empty"},
                    TakenCase{"FolderWithAnEmptyFolder",
                              [](const fs::path& image) { fs::create_directories(image / "fs"); },
                              " exists and is not empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write the host refuses part of the way leaves nothing of the image behind.
TEST(ImageLayout, WhatWasMadeBeforeAFailureIsRemoved) {
    testing_support::HostPanel scratch;
    const fs::path image = scratch.folder() / "image";
    // A name longer than the host takes fails the first folder made below the image.
    const fs::path too_long = image / std::string(300, 'x');

    const auto laid = lay_out_image(too_long, ImageLanguage::english);

    ASSERT_FALSE(laid.ok());
    // folder_taken tells a refused destination from a failed write: true in the cases above, false
    // here.
    EXPECT_FALSE(laid.error().folder_taken);
    // The folder asked for is the one with the long name, so cleaning up has to reach its parent
    // too, which did not exist before the call.
    EXPECT_FALSE(fs::exists(image));
}

}  // namespace
