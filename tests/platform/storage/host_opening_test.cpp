// Opening a host root: read-only openings, one storage that writes a root at a time (nor one
// inside or around it), and the clean-up at open, which removes only the storage's own.
#include "storage_support.h"

#include "support/folder_snapshot.h"

#include <sys/mount.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::storage::Disposition;
using platform::storage::Error;
using platform::storage::HostStorage;
using platform::storage::OpenMode;
using platform::storage::Sharing;
using platform::storage::Storage;
using storage_support::read_host_file;
using storage_support::text_of;
using storage_support::write_host_file;
using testing_support::folder_snapshot;
using testing_support::TemporaryFolder;
using Access = HostStorage::Access;

// Opens folders of a temporary directory through HostStorage::open and checks, largely from the
// host side with std::filesystem, what the opening allowed and what it left on disk. Three
// parameterised suites take their cases from tables, so a new case is a new row; its name becomes
// the test's suffix and must be unique in its table, in letters, digits and underscores. The
// constant here has the shape the clean-up takes for a temporary: the prefix, then sixteen
// lower-case hex digits. Tests plant it before an opening, or between two, and look whether it
// survives.
constexpr const char* left_behind = ".vantrel:0123456789abcdef";

// One write a read-only storage refuses.
struct RefusedWrite {
    const char* name;
    // Makes one call on the open storage and hands back its error. The paths it uses are those the
    // fixture ReadOnlyOpening lays out.
    std::function<Error(Storage&)> write;
};

// Reduces an open to its error so that it fits RefusedWrite::write; a file that did open is let go
// when the statement ends. The default asks for reading and writing, and a row may pass its own
// sharing to show that write access alone is refused.
Error opened(Storage& storage, std::u16string_view path, Disposition disposition,
             Sharing sharing = {.read = true, .write = true}) {
    return storage.open(path, OpenMode{sharing, disposition}).error();
}

const RefusedWrite refused_writes[] = {
    {"make_folder", [](Storage& s) { return s.create_directory(u"\\New"); }},
    {"make_file", [](Storage& s) { return opened(s, u"\\new.txt", Disposition::create_new); }},
    {"make_file_open_always",
     [](Storage& s) { return opened(s, u"\\new.txt", Disposition::open_always); }},
    {"open_for_writing",
     [](Storage& s) { return opened(s, u"\\a.txt", Disposition::open_existing, {.write = true}); }},
    {"empty_anew", [](Storage& s) { return opened(s, u"\\a.txt", Disposition::create_always); }},
    {"truncate", [](Storage& s) { return opened(s, u"\\a.txt", Disposition::truncate_existing); }},
    {"store_attributes", [](Storage& s) { return s.set_attributes(u"\\a.txt", 0x21); }},
    {"remove_file", [](Storage& s) { return s.remove_file(u"\\a.txt"); }},
    {"remove_folder", [](Storage& s) { return s.remove_directory(u"\\Empty"); }},
    {"copy", [](Storage& s) { return s.copy_file(u"\\a.txt", u"\\copy.txt", false); }},
    {"copy_over", [](Storage& s) { return s.copy_file(u"\\a.txt", u"\\b.txt", false); }},
    {"replace", [](Storage& s) { return s.replace(u"\\a.txt", u"\\b.txt"); }},
    {"move", [](Storage& s) { return s.move(u"\\a.txt", u"\\moved.txt"); }},
};

class ReadOnlyOpening : public ::testing::TestWithParam<RefusedWrite> {
protected:
    ReadOnlyOpening() : root(folder.path() / "fs") {
        // The root does not exist yet: the fixture relies on write_host_file making the missing
        // folders above a file.
        write_host_file(root / "a.txt", "alpha");
        write_host_file(root / "b.txt", "beta");
        fs::create_directories(root / "Empty");
    }

    // Declared before root, which is computed from it: members are initialised in this order.
    TemporaryFolder folder;
    fs::path root;
};

TEST_P(ReadOnlyOpening, RefusesTheWriteAndChangesNothing) {
    // Taken before the opening, so that a change made by the opening itself would show as well.
    const auto before = folder_snapshot(root);
    auto storage = HostStorage::open(root, HostStorage::FolderChecks::by_name, Access::read_only);
    ASSERT_TRUE(storage) << storage.error();
    EXPECT_EQ(GetParam().write(**storage), Error::write_protect);
    EXPECT_EQ(folder_snapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(Writes, ReadOnlyOpening, ::testing::ValuesIn(refused_writes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadOnlyOpeningReads, AsTheNormalOpeningAndCleansNothingUp) {
    TemporaryFolder folder;
    const fs::path root = folder.path() / "fs";
    write_host_file(root / "Windows/App.exe", "program");
    write_host_file(root / "Windows" / left_behind, "another run's");
    const auto read_only =
        HostStorage::open(root, HostStorage::FolderChecks::by_name, Access::read_only);
    ASSERT_TRUE(read_only) << read_only.error();
    // The result is const but the storage it points to is not, so a plain Storage& can be taken
    // from it.
    Storage& storage = **read_only;

    EXPECT_EQ(text_of(storage.read_file(u"\\WINDOWS\\app.exe")), "program");
    EXPECT_EQ(storage.attributes(u"\\Windows"), FILE_ATTRIBUTE_DIRECTORY);
    const auto entries = storage.list(u"\\Windows");
    ASSERT_TRUE(entries);
    // The host folder holds two files; a single entry means that the planted temporary stays
    // hidden from a read-only storage too.
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, u"App.exe");
    EXPECT_TRUE(storage.open(u"\\Windows\\App.exe", OpenMode{{.read = true, .share_read = true},
                                                             Disposition::open_existing}));
    EXPECT_TRUE(fs::exists(root / "Windows" / left_behind));
}

// Two storages at once, each on a folder of the fixture ("" for the top one, which holds the
// others); the second opens or is refused.
struct TwoOpenings {
    const char* name;
    // Path below the fixture's top folder, with host separators.
    const char* first;
    Access first_access;
    const char* second;
    Access second_access;
    bool second_opens;
};

constexpr auto writes = Access::read_write;
constexpr auto reads = Access::read_only;

// A pair opens together when both sides read, or when neither folder lies inside the other; the
// remaining pairs are refused, whichever side came first. The row with "" has panel and Windows
// between the two roots, so looking at the direct parent or child would not be enough.
const TwoOpenings two_openings[] = {
    {"two_runs", "panel", writes, "panel", writes, false},
    {"a_reader_beside_a_run", "panel", writes, "panel", reads, false},
    {"a_run_beside_a_reader", "panel", reads, "panel", writes, false},
    {"two_readers", "panel", reads, "panel", reads, true},
    {"a_run_inside_a_run", "panel", writes, "panel/Windows", writes, false},
    {"a_run_around_a_run", "panel/Windows", writes, "panel", writes, false},
    {"a_run_two_above_a_run", "panel/Windows/Deep", writes, "", writes, false},
    {"a_reader_inside_a_run", "panel", writes, "panel/Windows", reads, false},
    {"a_run_around_a_reader", "panel/Windows", reads, "panel", writes, false},
    {"a_reader_inside_a_reader", "panel", reads, "panel/Windows", reads, true},
    {"runs_side_by_side", "panel", writes, "other", writes, true},
};

class TwoStorages : public ::testing::TestWithParam<TwoOpenings> {};

TEST_P(TwoStorages, OneRunWritesARootAndWhatLiesInsideIt) {
    const TwoOpenings& openings = GetParam();
    TemporaryFolder folder;
    const fs::path top = folder.path() / "top";
    fs::create_directories(top / "panel/Windows/Deep");
    fs::create_directories(top / "other");
    const fs::path first_root = top / openings.first;
    const fs::path second_root = top / openings.second;

    // Kept alive to the end of the test: its hold on the root is what the second opening runs
    // into.
    auto first =
        HostStorage::open(first_root, HostStorage::FolderChecks::by_name, openings.first_access);
    ASSERT_TRUE(first) << first.error();
    // Being written by the first: the second may not take it for its own.
    write_host_file(first_root / left_behind, "being written");

    const auto second =
        HostStorage::open(second_root, HostStorage::FolderChecks::by_name, openings.second_access);
    EXPECT_EQ(second.ok(), openings.second_opens) << second.error();
    if (!openings.second_opens) {
        // The message must give the path as it was passed. For the row with "", joining adds a
        // trailing slash, so the text looked for ends in "top/".
        EXPECT_THAT(second.error(), ::testing::HasSubstr(second_root.string()));
    }
    // Holds for the pairs that open as well: a second reader removes nothing, and a run beside the
    // first cleans its own root.
    EXPECT_TRUE(fs::exists(first_root / left_behind));
}

INSTANTIATE_TEST_SUITE_P(Openings, TwoStorages, ::testing::ValuesIn(two_openings),
                         [](const auto& info) { return std::string(info.param.name); });

// A name in a folder of the root when a storage opens it, and whether the clean-up removes it.
struct LeftName {
    const char* name;
    const char* path;
    bool removed;
};

// The whole name has to match. The names kept depart from the pattern in one way apiece: other
// text or nothing after the prefix, fifteen digits, seventeen digits, capitals, or a suffix after
// sixteen good digits.
const LeftName left_names[] = {
    {"temporary", "Windows/.vantrel:0123456789abcdef", true},
    {"temporary_deep_down", "Windows/A/B/C/.vantrel:fedcba9876543210", true},
    {"users_notes", "Windows/.vantrel:notes", false},
    {"prefix_alone", "Windows/.vantrel:", false},
    {"one_digit_short", "Windows/.vantrel:0123456789abcde", false},
    {"one_digit_more", "Windows/.vantrel:0123456789abcdef0", false},
    {"capital_digits", "Windows/.vantrel:0123456789ABCDEF", false},
    {"hex_and_more", "Windows/.vantrel:0123456789abcdef.lnk", false},
};

class CleanUpAtOpen : public ::testing::TestWithParam<LeftName> {};

TEST_P(CleanUpAtOpen, RemovesOnlyItsOwnTemporaries) {
    TemporaryFolder folder;
    write_host_file(folder.path() / GetParam().path, "left");
    // The storage is dropped at the end of this statement; what follows looks at the host alone.
    ASSERT_TRUE(storage_support::open_host(folder.path()));
    EXPECT_EQ(fs::exists(folder.path() / GetParam().path), !GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Names, CleanUpAtOpen, ::testing::ValuesIn(left_names),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder mounted over a folder of the root, taken off again at the end of the test, before
// the folders go: removing them through the mount would empty what it shows.
class BindMount {
public:
    BindMount(const fs::path& source, const fs::path& target) : m_target(target) {
        // A bind mount ignores the file system type and the data, so both are null. The error is
        // kept instead of thrown, which lets the test choose between skipping and failing.
        m_error = mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0 ? 0 : errno;
    }
    // Unmounts just what this object mounted. MNT_DETACH takes the mount off even while something
    // below it is still open, where a plain unmount would fail as busy.
    ~BindMount() {
        if (m_error == 0) umount2(m_target.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same target a second time.
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    int error() const { return m_error; }

private:
    fs::path m_target;
    int m_error = 0;
};

TEST(CleanUpAtOpenOnAMount, StaysOffAFolderMountedInsideTheRootFromTheSameFileSystem) {
    TemporaryFolder folder;
    const fs::path root = folder.path() / "fs";
    const fs::path elsewhere = folder.path() / "elsewhere";
    write_host_file(elsewhere / left_behind, "another run's, on its own root");
    write_host_file(root / left_behind, "this root's");
    fs::create_directories(root / "Mounted");
    // Declared after folder and so destroyed before it. Both folders lie in one temporary folder,
    // so comparing device numbers would not reveal the mount.
    const BindMount mounted(elsewhere, root / "Mounted");
    if (mounted.error() == EPERM) {
        GTEST_SKIP() << "this process may not mount: " << std::strerror(mounted.error());
    }
    ASSERT_EQ(mounted.error(), 0) << std::strerror(mounted.error());
    // Without this, the last expectation could pass because the mount showed nothing to remove.
    ASSERT_TRUE(fs::exists(root / "Mounted" / left_behind));

    ASSERT_TRUE(storage_support::open_host(root));
    // Shows that the clean-up did run, so the file left in elsewhere was passed over and not just
    // unreached.
    EXPECT_FALSE(fs::exists(root / left_behind));
    EXPECT_TRUE(fs::exists(elsewhere / left_behind));
}

}  // namespace
