/*
 * Checks how a bundled panel becomes a user's own copy in a state folder, and that the bundle
 * itself is sound. The first tests call prepare_bundled_panel on temporary state folders and
 * compare listings of the copy and the bundle; the bundle is shared by the tests and only read.
 * Others feed listed_empty_folders unusable lists, or set environment variables and ask
 * user_state_folder for its choice. The last ones load the bundled profiles and compare shortcut
 * files byte for byte with a table, which must in turn name each shortcut in the bundle.
 */
#include "platform/boot/bundled_panel.h"

#include "platform/panel/profile_loader.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::boot::prepare_bundled_panel;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
// Found through the case type's namespace; a plain overload for one type is preferred to this
// template.
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

using testing_support::TemporaryFolder;

// A file that cannot be opened reads as an empty string, so comparing with expected bytes that are
// not empty also proves that the file exists.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Parents are made first because an ofstream creates no folders. The stream is a temporary and is
// closed when the statement ends, so the bytes can be read right after the call.
void write_bytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every entry below a folder: files with their bytes, folders with "/".
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Sorted by relative name, so a copy and its source compare equal although they lie in
    // different folders.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        entries[name] = entry.is_directory() ? "/" : read_bytes(entry.path());
    }
    return entries;
}

// The real bundle, not a fixture. A test that wrote here would change the input of the others, so
// writes go to temporary folders.
const fs::path bundle = platform::boot::bundled_panels_folder();

TEST(PrepareDefaultPanel, FirstCallCopiesTheBundleAndCreatesListedFolders) {
    TemporaryFolder state;
    // Taken before the call, to serve both as the base of the expected copy and as proof that the
    // bundle was not changed.
    const auto before = snapshot(bundle / "default");

    const auto result = prepare_bundled_panel("default", bundle, state.path());

    ASSERT_TRUE(result.ok()) << result.error();
    const fs::path copy = state.path() / "panels/default";
    EXPECT_EQ(*result, copy / "panel.toml");
    // The copy is the bundle plus the listed folder that the bundle does not hold. The list itself
    // is copied along with the rest, as it is part of the listing.
    auto expected = before;
    expected["fs/Windows/Desktop"] = "/";
    EXPECT_EQ(snapshot(copy), expected);
    EXPECT_EQ(snapshot(bundle / "default"), before);
    // Nothing but the finished copy is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(state.path() / "panels"), {}), 1);
}

// The copy is changed in both directions between the calls, one file added and one removed. A
// second call that refreshed or repaired the copy would undo at least one of them, and with it
// what the panel did to its own files.
TEST(PrepareDefaultPanel, LaterCallsReuseTheCopy) {
    TemporaryFolder state;
    const auto first = prepare_bundled_panel("default", bundle, state.path());
    ASSERT_TRUE(first.ok()) << first.error();
    // The bundle holds no shortcut of this name, so finding it in the bundle later would mean that
    // the write went through to it.
    const fs::path written = state.path() / "panels/default/fs/Flash Disk/SHORTCUT/Vantrel.lnk";
    write_bytes(written, "written by the panel");
    fs::remove(state.path() / "panels/default/fs/Windows/explorer.exe");

    const auto second = prepare_bundled_panel("default", bundle, state.path());

    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(read_bytes(written), "written by the panel");
    EXPECT_FALSE(fs::exists(state.path() / "panels/default/fs/Windows/explorer.exe"));
    EXPECT_FALSE(fs::exists(bundle / "default/fs/Flash Disk/SHORTCUT/Vantrel.lnk"));
}

// The leftover holds a profile but no files of the panel. If it were taken for a finished copy,
// explorer.exe would be missing from the result.
TEST(PrepareDefaultPanel, LeftoverOfAnInterruptedCopyIsNotTheCopy) {
    TemporaryFolder state;
    write_bytes(state.path() / "panels/.default.partial-1/panel.toml", "root = \"fs\"");

    const auto result = prepare_bundled_panel("default", bundle, state.path());

    ASSERT_TRUE(result.ok()) << result.error();
    // A map holds a name at most once, so the count is 1 when the file is there and 0 when it is
    // not.
    EXPECT_EQ(snapshot(state.path() / "panels/default").count("fs/Windows/explorer.exe"), 1u);
}

TEST(PrepareDefaultPanel, MissingBundleIsAnError) {
    TemporaryFolder state;
    const auto result =
        prepare_bundled_panel("default", state.path() / "no-bundle", state.path() / "state");
    ASSERT_FALSE(result.ok());
    // The error names the profile that was looked for, which tells the user which folder is wrong.
    EXPECT_NE(result.error().find("no-bundle/default/panel.toml"), std::string::npos)
        << result.error();
    // A failed call must not leave a folder under the final name, since a later call would take it
    // for the finished copy.
    EXPECT_FALSE(fs::exists(state.path() / "state/panels/default"));
}

TEST(PrepareDefaultPanel, ListedFolderOutsideThePanelIsRefused) {
    TemporaryFolder temp;
    write_bytes(temp.path() / "bundle/default/panel.toml", "");
    // The comment, the blank line and fs/ok are acceptable, so the refusal has to come from the
    // last entry. One bad entry refuses the whole panel, not just that folder.
    write_bytes(temp.path() / "bundle/default/empty_folders.txt",
                "# comment\n\nfs/ok\n../escape\n");

    const auto result =
        prepare_bundled_panel("default", temp.path() / "bundle", temp.path() / "state");

    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("../escape is outside the panel's folder"), std::string::npos)
        << result.error();
    EXPECT_FALSE(fs::exists(temp.path() / "escape"));
    // is_empty throws for a path that does not exist, so panels must be there and hold neither a
    // finished nor a partial copy. From a copy directly below panels, ../escape would land in
    // panels itself and would show here too.
    EXPECT_TRUE(fs::is_empty(temp.path() / "state/panels"));
}

// The list is input like the profile: anything but a bounded regular file in the panel's folder
// is refused at once, without waiting on it or reading it to its end.
struct RefusedList {
    const char* name;
    // Makes the list in its unusable form. The second path is a readable file beside the panel's
    // folder, for the case that links to it.
    void (*make)(const fs::path& list, const fs::path& outside);
    const char* error;
};

// This type also fits the template above; overload resolution prefers the function that is not a
// template, so the call is not ambiguous.
void PrintTo(const RefusedList& c, std::ostream* out) {
    *out << c.name;
}

class RefusedListTest : public testing::TestWithParam<RefusedList> {};

TEST_P(RefusedListTest, IsAnErrorNamingTheList) {
    TemporaryFolder temp;
    // The panel's folder has to exist first, as neither mkfifo nor create_symlink makes parents.
    fs::create_directories(temp.path() / "panel");
    // The content is a well-formed list, so a refusal of the link can only come from where the
    // file lies.
    write_bytes(temp.path() / "outside.txt", "fs/from_outside\n");
    const fs::path list = temp.path() / "panel/empty_folders.txt";
    GetParam().make(list, temp.path() / "outside.txt");

    const auto listed = platform::boot::listed_empty_folders(temp.path() / "panel");

    ASSERT_FALSE(listed.ok());
    // The message starts with the path of the list as the panel names it, not with the target of a
    // link.
    EXPECT_TRUE(listed.error().starts_with(list.string() + ": ")) << listed.error();
    EXPECT_NE(listed.error().find(GetParam().error), std::string::npos) << listed.error();
}

INSTANTIATE_TEST_SUITE_P(Lists, RefusedListTest,
                         testing::Values(RefusedList{"fifo",
                                                     [](const fs::path& list, const fs::path&) {
                                                         // Opening a FIFO for reading blocks until a writer
                                                         // appears, and none does here. The type has to be
                                                         // checked without a blocking open, or the test
                                                         // hangs.
                                                         mkfifo(list.c_str(), 0644);
                                                     },
                                                     "not a regular file"},
                                         RefusedList{"link_to_a_device",
                                                     [](const fs::path& list, const fs::path&) {
                                                         // The device delivers zero bytes without end, so
                                                         // reading it until the end of the file would not
                                                         // finish. The link is refused for where it leads.
                                                         fs::create_symlink("/dev/zero", list);
                                                     },
                                                     "outside the panel's folder"},
                                         RefusedList{
                                             "link_to_a_file_outside",
                                             [](const fs::path& list, const fs::path& outside) {
                                                 // The target is a small regular file, so neither its
                                                 // type nor its size could be the reason for refusing
                                                 // it.
                                                 fs::create_symlink(outside, list);
                                             },
                                             "outside the panel's folder"},
                                         RefusedList{"too_large",
                                                     [](const fs::path& list, const fs::path&) {
                                                         // 64 * 1024 + 1 is 65537 bytes, one more than the
                                                         // limit. They form a single comment line, so nothing
                                                         // but the size is wrong with the list.
                                                         write_bytes(
                                                             list, std::string(64 * 1024 + 1, '#'));
                                                     },
                                                     "64 KiB"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty path is what user_state_folder gives when the environment names no folder. The error
// mentions the variable that the user can set.
TEST(PrepareDefaultPanel, NoStateFolderIsAnError) {
    const auto result = prepare_bundled_panel("default", bundle, {});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("XDG_STATE_HOME"), std::string::npos) << result.error();
}

// The two variables as a process would find them, and the folder that follows from them. An empty
// expected path means that there is no folder to use.
struct StateEnvironment {
    std::string name;
    const char* xdg_state_home;  // nullptr: unset
    const char* home;
    fs::path expected;
};

// Sets XDG_STATE_HOME and HOME for one test and restores them afterwards.
class UserStateFolderTest : public testing::TestWithParam<StateEnvironment> {
protected:
    void SetUp() override {
        // The old value is saved before its variable is changed. The environment belongs to the
        // whole process, so a value left behind would reach later tests.
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            // The value is copied into a string because a later setenv may invalidate the pointer
            // from getenv. A variable that was not set gets no entry.
            if (const char* value = std::getenv(name)) m_saved[name] = value;
        }
        set("XDG_STATE_HOME", GetParam().xdg_state_home);
        set("HOME", GetParam().home);
    }
    // A variable without a saved entry is unset again instead of being left empty. googletest
    // calls this after a failed assertion in the test body too.
    void TearDown() override {
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            const auto saved = m_saved.find(name);
            set(name, saved == m_saved.end() ? nullptr : saved->second.c_str());
        }
    }

private:
    // Null and "" are different here: null removes the variable, "" sets it to an empty text. The
    // cases Home and EmptyXdgStateHome depend on that difference.
    static void set(const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    std::map<std::string, std::string> m_saved;
};

TEST_P(UserStateFolderTest, FollowsTheEnvironment) {
    EXPECT_EQ(platform::boot::user_state_folder(), GetParam().expected);
}

// An absolute XDG_STATE_HOME wins and gets /vantrel appended. Unset, empty or relative, it is
// passed over in favour of .local/state/vantrel below HOME. An empty HOME counts as none, so the
// result is empty and not a path relative to the working folder.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserStateFolderTest,
    testing::Values(StateEnvironment{"XdgStateHome", "/x/state", "/home/u", "/x/state/vantrel"},
                    StateEnvironment{"Home", nullptr, "/home/u", "/home/u/.local/state/vantrel"},
                    StateEnvironment{"EmptyXdgStateHome", "", "/home/u",
                                     "/home/u/.local/state/vantrel"},
                    StateEnvironment{"RelativeXdgStateHome", "state", "/home/u",
                                     "/home/u/.local/state/vantrel"},
                    StateEnvironment{"Neither", nullptr, nullptr, ""},
                    StateEnvironment{"EmptyHome", nullptr, "", ""}),
    [](const auto& info) { return info.param.name; });

struct BundledProfile {
    std::string name;  // the panel's folder
    unsigned code_page;
};

class BundledProfileTest : public testing::TestWithParam<BundledProfile> {};

// The profile is loaded straight from the bundle, without a copy, so the test sees what is
// shipped.
TEST_P(BundledProfileTest, LoadsWithRootInThePanelFolder) {
    const fs::path folder = bundle / GetParam().name;
    const auto result = platform::load_profile(folder / "panel.toml");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->root, folder / "fs");
    EXPECT_EQ(result->code_page, GetParam().code_page);
    EXPECT_EQ(result->icf.identity, platform::default_profile().icf.identity);
    EXPECT_TRUE(fs::is_regular_file(folder / "fs/Flash Disk/Run/Run1/Panel.exe"));
    // A Vantrel.lnk in the bundle would also break the test of later calls above, which creates
    // that file in the copy and expects it to be absent here.
    EXPECT_FALSE(fs::exists(folder / "fs/Flash Disk/SHORTCUT/Vantrel.lnk"));
    EXPECT_FALSE(fs::exists(folder / "fs/SD Card"));
}

INSTANTIATE_TEST_SUITE_P(Panels, BundledProfileTest,
                         testing::Values(BundledProfile{"default", 1252},
                                         BundledProfile{"korean", 949}),
                         [](const auto& info) { return info.param.name; });

// The same program is described twice: by the command as the panel reads it and by the host file
// it must lead to.
struct BundledShortcut {
    std::string name;
    fs::path file;        // below panels/
    std::string command;  // the command's bytes in the panel's code page
    // Written by hand and not computed from the command, since bytes and characters differ in a
    // double-byte code page. The quotes are counted, the # and the closing zero are not.
    std::size_t characters;
    fs::path target;  // the host file the command names, below panels/
};

class BundledShortcutTest : public testing::TestWithParam<BundledShortcut> {};

TEST_P(BundledShortcutTest, CountsItsCharactersAndNamesAnExistingProgram) {
    const auto& shortcut = GetParam();
    // The zero byte is added as a string of length 1, because appending the literal "\0" would
    // stop at its first byte and add nothing.
    EXPECT_EQ(read_bytes(bundle / shortcut.file),
              std::to_string(shortcut.characters) + "#" + shortcut.command + std::string(1, '\0'));
    EXPECT_TRUE(fs::is_regular_file(bundle / shortcut.target));
}

// Host names are in UTF-8 and commands in the panel's code page, so one Korean name appears in two
// encodings. DefaultExplorer counts 8 for \Windows, 13 for \explorer.exe and 2 quotes, which is
// 23. KoreanCalculator counts 18 characters in 21 bytes.
const BundledShortcut bundled_shortcuts[] = {
    {"DefaultPanel", "default/fs/Flash Disk/SHORTCUT/Panel.lnk",
     "\"\\Flash Disk\\Run\\Run1\\Panel.exe\"", 32, "default/fs/Flash Disk/Run/Run1/Panel.exe"},
    {"DefaultExplorer", "default/fs/Flash Disk/SHORTCUT/Explorer.lnk",
     "\"\\Windows\\explorer.exe\"", 23, "default/fs/Windows/explorer.exe"},
    {"DefaultCalculator", "default/fs/Flash Disk/SHORTCUT/Calculator.lnk",
     "\"\\Windows\\calc.exe\"", 19, "default/fs/Windows/calc.exe"},
    {"DefaultControlPanel", "default/fs/Flash Disk/SHORTCUT/Control Panel.lnk",
     "\"\\Windows\\control.exe\"", 22, "default/fs/Windows/control.exe"},
    {"KoreanPanel", "korean/fs/Flash Disk/SHORTCUT/\xED\x8C\xA8\xEB\x84\x90.lnk",
     "\"\\Flash Disk\\Run\\Run1\\Panel.exe\"", 32, "korean/fs/Flash Disk/Run/Run1/Panel.exe"},
    // The calculator's Korean name, in CP949 in the shortcut and UTF-8 on the host.
    {"KoreanCalculator", "korean/fs/Flash Disk/SHORTCUT/\xEA\xB3\x84\xEC\x82\xB0\xEA\xB8\xB0.lnk",
     "\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"", 18,
     "korean/fs/Windows/\xEA\xB3\x84\xEC\x82\xB0\xEA\xB8\xB0.exe"},
};

INSTANTIATE_TEST_SUITE_P(Shortcuts, BundledShortcutTest, testing::ValuesIn(bundled_shortcuts),
                         [](const auto& info) { return info.param.name; });

// Closes the gap left by the table: a shortcut added to the bundle without a row fails here. The
// opposite, a row without its file, fails in the test above, where a missing file reads as empty.
TEST(BundledShortcuts, EveryShortcutIsInTheTable) {
    for (const auto& entry : fs::recursive_directory_iterator(bundle)) {
        if (entry.path().extension() != ".lnk") continue;
        // Made relative to the bundle to have the same form as the file column of the table.
        const fs::path file = fs::relative(entry.path(), bundle);
        EXPECT_TRUE(std::ranges::any_of(
            bundled_shortcuts, [&](const auto& shortcut) { return shortcut.file == file; }))
            << file << " is not checked";
    }
}

}  // namespace
