// The host backend: how host folders, names, permissions and links look from the panel.
#include "storage_support.h"

#include "platform/text/utf.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::storage::Descriptor;
using platform::storage::Disposition;
using platform::storage::Error;
using platform::storage::HostStorage;
using platform::storage::OpenMode;
using platform::storage::Storage;
using storage_support::read_host_file;
using storage_support::text_of;
using storage_support::write_host_file;
using testing_support::TemporaryFolder;

class HostStorageTest : public ::testing::Test {
protected:
    HostStorageTest() : root(folder.path() / "fs") {
        fs::create_directories(root);
        storage = storage_support::open_host(root);
    }

    std::vector<std::u16string> names(std::u16string_view path) {
        std::vector<std::u16string> found;
        if (const auto entries = storage->list(path)) {
            for (const auto& entry : *entries) found.push_back(entry.name);
        }
        return found;
    }

    // \src.lnk holds "new"; Desktop/b.lnk holds "old" but the index of Desktop, read by a first
    // copy, does not know it: it was made on the host within one tick of a coarse clock, so the
    // folder looks unchanged.
    void write_file_the_index_misses() {
        write_host_file(root / "src.lnk", "new");
        fs::create_directories(root / "Desktop");
        ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\a.lnk", false), Error::none);
        const auto modified = fs::last_write_time(root / "Desktop");
        write_host_file(root / "Desktop/b.lnk", "old");
        fs::last_write_time(root / "Desktop", modified);
    }

    TemporaryFolder folder;
    fs::path root;
    std::unique_ptr<HostStorage> storage;
};

TEST_F(HostStorageTest, OpeningNeedsAnExistingFolder) {
    const auto missing = HostStorage::open(folder.path() / "missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing"), std::string::npos);

    write_host_file(folder.path() / "plain", "x");
    EXPECT_FALSE(HostStorage::open(folder.path() / "plain"));
}

TEST_F(HostStorageTest, HostFilesWithoutAWordAreArchivedOrReadOnly) {
    write_host_file(root / "Flash Disk/Run/Run1/Panel.exe", "program");
    write_host_file(root / "Flash Disk/Run/Run1/locked.exe", "program");
    fs::permissions(root / "Flash Disk/Run/Run1/locked.exe", fs::perms::owner_write,
                    fs::perm_options::remove);

    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\Run\\Run1\\Panel.exe"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\Run\\Run1\\locked.exe"),
              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\Run"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(HostStorageTest, SetAttributesKeepsTheWordAndTheOwnersWriteBit) {
    write_host_file(root / "app.exe", "program");
    ASSERT_EQ(storage->set_attributes(u"\\app.exe", 0x27), Error::none);

    char word[4] = {};
    ASSERT_EQ(getxattr((root / "app.exe").c_str(), "user.ce.attributes", word, sizeof word), 4);
    EXPECT_EQ(std::string(word, 4), std::string("\x27\0\0\0", 4));
    EXPECT_EQ(fs::status(root / "app.exe").permissions() & fs::perms::owner_write, fs::perms::none);

    // A fresh storage on the same folder reads the same word; the root is one storage's at a
    // time.
    storage.reset();
    storage = storage_support::open_host(root);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->attributes(u"\\APP.EXE"), 0x27u);

    ASSERT_EQ(storage->set_attributes(u"\\app.exe", FILE_ATTRIBUTE_ARCHIVE), Error::none);
    EXPECT_NE(fs::status(root / "app.exe").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(HostStorageTest, CopyTakesTheWordAlongOrLeavesTheTargetWithout) {
    write_host_file(root / "plain.lnk", "plain");
    write_host_file(root / "marked.lnk", "marked");
    write_host_file(root / "target.lnk", "old");
    ASSERT_EQ(storage->set_attributes(u"\\marked.lnk", 0x22), Error::none);
    ASSERT_EQ(storage->set_attributes(u"\\target.lnk", 0x24), Error::none);

    ASSERT_EQ(storage->copy_file(u"\\marked.lnk", u"\\copy.lnk", false), Error::none);
    EXPECT_EQ(storage->attributes(u"\\copy.lnk"), 0x22u);
    ASSERT_EQ(storage->copy_file(u"\\plain.lnk", u"\\target.lnk", false), Error::none);
    EXPECT_EQ(storage->attributes(u"\\target.lnk"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(read_host_file(root / "target.lnk"), "plain");
}

TEST_F(HostStorageTest, HostNamesInAnotherCaseAreFound) {
    write_host_file(root / "Flash Disk/SHORTCUT/Vantrel.lnk", "link");
    EXPECT_EQ(storage->attributes(u"\\FLASH DISK\\shortcut\\VANTREL.LNK"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(text_of(storage->read_file(u"\\flash disk\\Shortcut\\vantrel.lnk")), "link");

    // Created where the host already has the folder, under the host's spelling.
    ASSERT_EQ(storage->add_file(u"\\FLASH DISK\\shortcut\\app.lnk"), Error::none);
    EXPECT_TRUE(fs::exists(root / "Flash Disk/SHORTCUT/app.lnk"));
    EXPECT_FALSE(fs::exists(root / "FLASH DISK"));
}

TEST_F(HostStorageTest, ChangesMadeOnTheHostAreSeenAtOnce) {
    fs::create_directories(root / "Desktop");
    EXPECT_EQ(storage->attributes(u"\\desktop\\a.lnk"), INVALID_FILE_ATTRIBUTES);

    write_host_file(root / "Desktop/A.lnk", "a");
    EXPECT_EQ(storage->attributes(u"\\desktop\\a.lnk"), FILE_ATTRIBUTE_ARCHIVE);

    fs::remove(root / "Desktop/A.lnk");
    EXPECT_EQ(storage->attributes(u"\\desktop\\a.lnk"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HostStorageTest, OwnChangesKeepTheNameIndexRight) {
    write_host_file(root / "Desktop/Old.lnk", "old");
    EXPECT_EQ(storage->attributes(u"\\desktop\\old.lnk"), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_EQ(storage->add_file(u"\\desktop\\New.lnk"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\DESKTOP\\NEW.LNK"), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_EQ(storage->remove_file(u"\\DESKTOP\\OLD.LNK"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\desktop\\old.lnk"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(names(u"\\Desktop"), std::vector<std::u16string>{u"New.lnk"});
}

// The host may hold two names that the panel takes for one; either one going leaves the other
// to be found in any case.
TEST_F(HostStorageTest, OneOfTwoHostSpellingsGoingLeavesTheOtherFound) {
    write_host_file(root / "src.lnk", "new");
    write_host_file(root / "Desktop/Same.lnk", "old");
    write_host_file(root / "Desktop/SAME.lnk", "old too");
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\Other.lnk", false), Error::none);
    ASSERT_EQ(storage->remove_file(u"\\Desktop\\SAME.lnk"), Error::none);

    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\same.lnk", false), Error::none);
    EXPECT_EQ(read_host_file(root / "Desktop/Same.lnk"), "new");
    EXPECT_FALSE(fs::exists(root / "Desktop/same.lnk"));
}

// A folder's word stays known while this storage changes the folder's names, and no longer once
// the host writes it.
TEST_F(HostStorageTest, AFolderWordWrittenOnTheHostAfterOwnCopiesIsSeen) {
    write_host_file(root / "src.lnk", "new");
    fs::create_directories(root / "Desktop");
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\a.lnk", false), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Desktop"), FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\b.lnk", false), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Desktop"), FILE_ATTRIBUTE_DIRECTORY);

    const char hidden[4] = {0x12, 0, 0, 0};
    ASSERT_EQ(setxattr((root / "Desktop").c_str(), "user.ce.attributes", hidden, sizeof hidden, 0),
              0);
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\c.lnk", false), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Desktop"), DWORD{0x12});
}

TEST_F(HostStorageTest, ListingLeavesOutWhatThePanelCannotName) {
    write_host_file(root / "Run/app.exe", "app");
    write_host_file(root / "Run/a:b.exe", "colon");
    write_host_file(root / "Run/tab\there.exe", "tab");
    write_host_file(root / "Run/\xff\xfe.exe", "not UTF-8");
    ASSERT_EQ(mkfifo((root / "Run/pipe.exe").c_str(), 0600), 0);
    fs::create_symlink(root / "Run/nowhere", root / "Run/dangling.exe");

    EXPECT_EQ(names(u"\\Run"), std::vector<std::u16string>{u"app.exe"});
    EXPECT_EQ(storage->attributes(u"\\Run\\pipe.exe"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(storage->open(u"\\Run\\pipe.exe", OpenMode{}).error(), Error::file_not_found);
}

TEST_F(HostStorageTest, LinksInsideTheRootAreFollowed) {
    write_host_file(root / "Flash Disk/Run/Run1/Panel.exe", "program");
    fs::create_directory_symlink("Flash Disk/Run", root / "Run");
    EXPECT_EQ(text_of(storage->read_file(u"\\run\\RUN1\\panel.exe")), "program");
    EXPECT_EQ(names(u"\\Run\\Run1"), std::vector<std::u16string>{u"Panel.exe"});
}

// Whether a descriptor stands for a host file.
bool opens(const platform::storage::Result<Descriptor>& program, const fs::path& file) {
    struct stat opened {};
    struct stat expected {};
    return program && fstat(program->get(), &opened) == 0 && ::stat(file.c_str(), &expected) == 0 &&
           opened.st_dev == expected.st_dev && opened.st_ino == expected.st_ino;
}

TEST_F(HostStorageTest, ProgramOpensAtItsPlaceInsideTheRoot) {
    const fs::path program = root / "Flash Disk/Run/Run1/Panel.exe";
    write_host_file(program, "program");
    fs::create_directory_symlink("/Flash Disk", root / "Alias");
    fs::create_symlink("Panel.exe", root / "Flash Disk/Run/Run1/Link.exe");

    for (const std::u16string_view path :
         {u"\\flash disk\\run\\run1\\PANEL.EXE", u"\\Alias\\Run\\Run1\\Panel.exe",
          u"\\Flash Disk\\Run\\Run1\\Link.exe"}) {
        const auto opened = storage->open_program(path);
        EXPECT_TRUE(opens(opened, program)) << platform::text::to_utf8(path);
        // Kept from programs the panel starts, but for the one it stands for.
        if (opened) {
            EXPECT_EQ(fcntl(opened->get(), F_GETFD), FD_CLOEXEC);
        }
    }
}

struct RefusedProgram {
    const char* name;
    // Makes the host file of "\Run\program.exe", in a root beside the folder "outside"; false
    // when the host does not let the test make it.
    std::function<bool(const fs::path& root, const fs::path& outside)> make;
    Error error;
};

class HostProgramRefusal : public HostStorageTest,
                           public ::testing::WithParamInterface<RefusedProgram> {};

TEST_P(HostProgramRefusal, OpensNothing) {
    const fs::path outside = folder.path() / "outside";
    write_host_file(outside / "program.exe", "outside");
    fs::create_directories(root / "Run");
    if (!GetParam().make(root / "Run/program.exe", outside)) {
        GTEST_SKIP() << "the host does not let this test make the file";
    }
    EXPECT_EQ(storage->open_program(u"\\Run\\program.exe").error(), GetParam().error);
}

const RefusedProgram refused_programs[] = {
    {"link_outside",
     [](const fs::path& program, const fs::path& outside) {
         fs::create_symlink(outside / "program.exe", program);
         return true;
     },
     Error::file_not_found},
    {"link_climbing_out",
     [](const fs::path& program, const fs::path&) {
         fs::create_symlink("../../outside/program.exe", program);
         return true;
     },
     Error::file_not_found},
    {"pipe",
     [](const fs::path& program, const fs::path&) { return mkfifo(program.c_str(), 0700) == 0; },
     Error::file_not_found},
    {"device",
     [](const fs::path& program, const fs::path&) {
         return mknod(program.c_str(), S_IFCHR | 0700, makedev(1, 3)) == 0;
     },
     Error::file_not_found},
    {"folder",
     [](const fs::path& program, const fs::path&) { return fs::create_directory(program); },
     Error::access_denied},
    {"link_to_a_folder",
     [](const fs::path& program, const fs::path&) {
         fs::create_directory_symlink(".", program);
         return true;
     },
     Error::access_denied},
    {"missing", [](const fs::path&, const fs::path&) { return true; }, Error::file_not_found},
};

INSTANTIATE_TEST_SUITE_P(Programs, HostProgramRefusal, ::testing::ValuesIn(refused_programs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostStorageTest, CopyOntoAHardLinkOfTheSourceKeepsTheBytes) {
    write_host_file(root / "a.lnk", "source");
    fs::create_hard_link(root / "a.lnk", root / "b.lnk");
    EXPECT_EQ(storage->copy_file(u"\\a.lnk", u"\\b.lnk", false), Error::sharing_violation);
    EXPECT_EQ(read_host_file(root / "a.lnk"), "source");
}

struct HardLinkCase {
    const char* name;
    std::function<Error(Storage&)> write;
    std::string written;
};

class HostHardLinks : public HostStorageTest, public ::testing::WithParamInterface<HardLinkCase> {};

// Desktop/a.lnk is another name of a file outside the root: writing the panel's name gives it a
// file of its own and leaves the outside one as it was.
TEST_P(HostHardLinks, OtherNamesKeepTheirBytes) {
    const HardLinkCase& c = GetParam();
    write_host_file(folder.path() / "outside.lnk", "outside");
    write_host_file(root / "source.lnk", "new");
    fs::create_directories(root / "Desktop");
    fs::create_hard_link(folder.path() / "outside.lnk", root / "Desktop/a.lnk");

    EXPECT_EQ(c.write(*storage), Error::none);
    EXPECT_EQ(read_host_file(root / "Desktop/a.lnk"), c.written);
    EXPECT_EQ(read_host_file(folder.path() / "outside.lnk"), "outside");
    EXPECT_EQ(names(u"\\Desktop"), std::vector<std::u16string>{u"a.lnk"});
}

const HardLinkCase hard_link_cases[] = {
    {"copied_onto",
     [](Storage& storage) {
         return storage.copy_file(u"\\source.lnk", u"\\Desktop\\a.lnk", false);
     },
     "new"},
    {"created_always",
     [](Storage& storage) {
         OpenMode mode;
         mode.sharing = {.write = true};
         mode.disposition = Disposition::create_always;
         auto file = storage.open(u"\\Desktop\\a.lnk", mode);
         if (!file) return file.error();
         if (const auto written = file->write(storage_support::bytes_of("mine"));
             written.error != Error::none) {
             return written.error;
         }
         return file->close();
     },
     "mine"},
    {"replaced",
     [](Storage& storage) { return storage.replace(u"\\Desktop\\a.lnk", u"\\source.lnk"); }, "new"},
};

INSTANTIATE_TEST_SUITE_P(Writes, HostHardLinks, ::testing::ValuesIn(hard_link_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RacedCreate {
    const char* name;
    Disposition disposition;
    bool name_taken;  // the name stands before the open
};

class HostCreateRace : public HostStorageTest, public ::testing::WithParamInterface<RacedCreate> {};

// A neighbour renames a fresh hard link of an outside file over the name between every two
// steps of the create: the bytes written go through the file the create put in place, never
// into the outside file.
TEST_P(HostCreateRace, WritesNeverReachALinkRenamedOverTheName) {
    const RacedCreate& c = GetParam();
    const fs::path outside = folder.path() / "outside.lnk";
    write_host_file(outside, "outside");
    const fs::path target = root / "a.lnk";
    if (c.name_taken) write_host_file(target, "old");
    auto plan = std::make_shared<platform::storage::FaultPlan>();
    bool first = true;
    plan->interleave([&](platform::storage::StoreCall) {
        // The first step is the create itself, which finds the name as the open did. Renaming a
        // name onto another name of the same file leaves both: the staged name goes first.
        if (std::exchange(first, false)) return;
        const fs::path staged = root / "staged";
        ::unlink(staged.c_str());
        ASSERT_EQ(::link(outside.c_str(), staged.c_str()), 0);
        ASSERT_EQ(::rename(staged.c_str(), target.c_str()), 0);
    });
    storage->set_fault_plan(plan);
    OpenMode mode;
    mode.sharing = {.write = true};
    mode.disposition = c.disposition;
    auto file = storage->open(u"\\a.lnk", mode);
    ASSERT_TRUE(file) << static_cast<int>(file.error());
    EXPECT_EQ(file->write(storage_support::bytes_of("mine")).error, Error::none);
    EXPECT_EQ(file->close(), Error::none);
    storage->set_fault_plan(nullptr);
    EXPECT_EQ(read_host_file(outside), "outside");
}

const RacedCreate raced_creates[] = {
    {"created_always", Disposition::create_always, true},
    {"truncated", Disposition::truncate_existing, true},
    {"created_new", Disposition::create_new, false},
    {"opened_always_new", Disposition::open_always, false},
};

INSTANTIATE_TEST_SUITE_P(Dispositions, HostCreateRace, ::testing::ValuesIn(raced_creates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostStorageTest, TemporariesAreNeverListedAndGoWhenTheRootIsOpenedAlone) {
    write_host_file(root / "Desktop/a.lnk", "kept");
    write_host_file(root / "Desktop/.vantrel:0123456789abcdef", "cut short");
    write_host_file(root / "Deep/Er/.vantrel:fedcba9876543210", "cut short");
    EXPECT_EQ(names(u"\\Desktop"), std::vector<std::u16string>{u"a.lnk"});
    EXPECT_EQ(storage->search(u"\\Desktop\\*").ok(), true);
    EXPECT_EQ(storage->search(u"\\Deep\\Er\\*").error(), Error::file_not_found);

    // Another storage on the root is refused: this one may still be writing them.
    EXPECT_FALSE(HostStorage::open(root));
    EXPECT_TRUE(fs::exists(root / "Desktop/.vantrel:0123456789abcdef"));

    storage.reset();
    storage = storage_support::open_host(root);
    EXPECT_FALSE(fs::exists(root / "Desktop/.vantrel:0123456789abcdef"));
    EXPECT_FALSE(fs::exists(root / "Deep/Er/.vantrel:fedcba9876543210"));
    EXPECT_EQ(read_host_file(root / "Desktop/a.lnk"), "kept");
}

TEST_F(HostStorageTest, CopiesKeepTheHolesOfTheirSource) {
    constexpr off_t size = 8 * 1024 * 1024;
    {
        const int fd = ::open((root / "sparse.lnk").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
        ASSERT_EQ(pwrite(fd, "tail", 4, size - 4), 4);
        ::close(fd);
    }
    struct stat source {};
    ASSERT_EQ(::stat((root / "sparse.lnk").c_str(), &source), 0);
    if (source.st_blocks * 512 >= size) GTEST_SKIP() << "the host folder keeps no holes";

    ASSERT_EQ(storage->copy_file(u"\\sparse.lnk", u"\\copy.lnk", false), Error::none);
    struct stat copy {};
    ASSERT_EQ(::stat((root / "copy.lnk").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, size);
    EXPECT_LE(copy.st_blocks, source.st_blocks);
    EXPECT_EQ(read_host_file(root / "copy.lnk"), read_host_file(root / "sparse.lnk"));
}

// A copy already made is left as it is; one that only looks the same is made again.
TEST_F(HostStorageTest, CopyOntoTheSameBytesWritesNothing) {
    write_host_file(root / "a.lnk", "source");
    ASSERT_EQ(storage->copy_file(u"\\a.lnk", u"\\b.lnk", false), Error::none);
    struct stat first {};
    ASSERT_EQ(::stat((root / "b.lnk").c_str(), &first), 0);

    ASSERT_EQ(storage->copy_file(u"\\a.lnk", u"\\b.lnk", false), Error::none);
    struct stat again {};
    ASSERT_EQ(::stat((root / "b.lnk").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino);

    // Same length, time and word, other bytes.
    write_host_file(root / "b.lnk", "sourcE");
    fs::last_write_time(root / "b.lnk", fs::last_write_time(root / "a.lnk"));
    ASSERT_EQ(storage->copy_file(u"\\a.lnk", u"\\b.lnk", false), Error::none);
    EXPECT_EQ(read_host_file(root / "b.lnk"), "source");
}

TEST_F(HostStorageTest, LargeFilesCopyWhole) {
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    write_host_file(root / "big.bin", content);
    ASSERT_EQ(storage->copy_file(u"\\big.bin", u"\\copy.bin", false), Error::none);
    EXPECT_EQ(read_host_file(root / "copy.bin"), content);
}

TEST_F(HostStorageTest, CopyOntoAFileTheIndexMissedReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(write_file_the_index_misses());

    EXPECT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\b.lnk", false), Error::none);
    EXPECT_EQ(read_host_file(root / "Desktop/b.lnk"), "new");
    EXPECT_EQ(storage->copy_file(u"\\src.lnk", u"\\Desktop\\b.lnk", true), Error::file_exists);
}

TEST_F(HostStorageTest, MoveOntoAFileTheIndexMissedReplacesNothing) {
    ASSERT_NO_FATAL_FAILURE(write_file_the_index_misses());

    EXPECT_EQ(storage->move(u"\\src.lnk", u"\\Desktop\\b.lnk"), Error::already_exists);
    EXPECT_EQ(read_host_file(root / "Desktop/b.lnk"), "old");
    EXPECT_EQ(read_host_file(root / "src.lnk"), "new");
}

TEST_F(HostStorageTest, MovingALinkMovesTheLinkNotWhatItNames) {
    write_host_file(root / "Windows/Desktop/a.lnk", "a");
    fs::create_directory_symlink("Windows/Desktop", root / "Desk");
    EXPECT_EQ(text_of(storage->read_file(u"\\Desk\\a.lnk")), "a");
    ASSERT_EQ(storage->move(u"\\Desk", u"\\Shortcuts"), Error::none);
    EXPECT_TRUE(fs::is_symlink(root / "Shortcuts"));
    EXPECT_EQ(read_host_file(root / "Windows/Desktop/a.lnk"), "a");
    EXPECT_EQ(storage->attributes(u"\\Desk\\a.lnk"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(text_of(storage->read_file(u"\\Shortcuts\\a.lnk")), "a");
}

TEST_F(HostStorageTest, MoveKeepsTheNameIndexAndTheHostsSpelling) {
    write_host_file(root / "Desktop/Old.lnk", "old");
    fs::create_directories(root / "Windows");
    EXPECT_EQ(storage->attributes(u"\\desktop\\old.lnk"), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_EQ(storage->move(u"\\DESKTOP\\OLD.LNK", u"\\desktop\\New.lnk"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\desktop\\old.lnk"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(text_of(storage->read_file(u"\\DESKTOP\\NEW.LNK")), "old");
    ASSERT_EQ(storage->move(u"\\desktop", u"\\WINDOWS\\Desktop"), Error::none);
    EXPECT_EQ(read_host_file(root / "Windows/Desktop/New.lnk"), "old");
    EXPECT_FALSE(fs::exists(root / "Desktop"));
    EXPECT_EQ(names(u"\\windows\\desktop"), std::vector<std::u16string>{u"New.lnk"});
}

TEST_F(HostStorageTest, RenameInAnotherCaseKeepsTheNameIndexAndReplacesNothing) {
    write_host_file(root / "Desktop/old.lnk", "old");
    write_host_file(root / "Desktop/twin.lnk", "lower");
    write_host_file(root / "Desktop/TWIN.lnk", "upper");
    // Found through the indexes of both folders, which the storage then keeps current.
    EXPECT_EQ(storage->attributes(u"\\DESKTOP\\OLD.LNK"), FILE_ATTRIBUTE_ARCHIVE);

    ASSERT_EQ(storage->move(u"\\Desktop\\old.lnk", u"\\Desktop\\Old.lnk"), Error::none);
    EXPECT_TRUE(fs::exists(root / "Desktop/Old.lnk"));
    EXPECT_FALSE(fs::exists(root / "Desktop/old.lnk"));
    EXPECT_EQ(text_of(storage->read_file(u"\\DESKTOP\\OLD.LNK")), "old");

    // Two host names the panel cannot tell apart: neither replaces the other.
    EXPECT_EQ(storage->move(u"\\Desktop\\twin.lnk", u"\\Desktop\\TWIN.lnk"), Error::already_exists);
    EXPECT_EQ(read_host_file(root / "Desktop/twin.lnk"), "lower");
    EXPECT_EQ(read_host_file(root / "Desktop/TWIN.lnk"), "upper");

    ASSERT_EQ(storage->move(u"\\Desktop", u"\\DESKTOP"), Error::none);
    EXPECT_TRUE(fs::is_directory(root / "DESKTOP"));
    EXPECT_FALSE(fs::exists(root / "Desktop"));
    EXPECT_EQ(text_of(storage->read_file(u"\\desktop\\old.lnk")), "old");
    EXPECT_EQ(names(u"\\desktop"),
              (std::vector<std::u16string>{u"Old.lnk", u"TWIN.lnk", u"twin.lnk"}));
}

// Known access and modification times, set on the host.
constexpr timespec accessed_at{.tv_sec = 1'000'000'000, .tv_nsec = 500};
constexpr timespec written_at{.tv_sec = 1'200'000'000, .tv_nsec = 0};

platform::clock::FileTime file_time(const timespec& time) {
    return platform::clock::file_time_from_unix(time.tv_sec * 1'000'000'000LL + time.tv_nsec);
}

TEST_F(HostStorageTest, TimesAreTheHostFilesOwn) {
    write_host_file(root / "Run/app.exe", "app");
    const timespec stamps[2] = {accessed_at, written_at};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / "Run/app.exe").c_str(), stamps, 0), 0);

    const auto found = storage->search(u"\\run\\*.exe");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    const auto& times = (*found)[0].times;
    EXPECT_EQ(times.accessed, file_time(accessed_at));
    EXPECT_EQ(times.written, file_time(written_at));
    // The birth time where the host keeps one, which is after the time set; else the nearest.
    EXPECT_GE(times.created, times.written);

    OpenMode reading;
    reading.sharing = {.read = true, .share_read = true};
    auto file = storage->open(u"\\Run\\app.exe", reading);
    ASSERT_TRUE(file);
    const auto opened = file->times();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->written, times.written);
    EXPECT_EQ(opened->created, times.created);
    EXPECT_EQ(opened->accessed, times.accessed);
}

TEST_F(HostStorageTest, CopyKeepsTheSourcesLastWrite) {
    write_host_file(root / "src.lnk", "source");
    write_host_file(root / "old.lnk", "replaced");
    const timespec stamps[2] = {accessed_at, written_at};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / "src.lnk").c_str(), stamps, 0), 0);

    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\new.lnk", false), Error::none);
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\old.lnk", false), Error::none);
    for (const char16_t* copy : {u"\\new.lnk", u"\\old.lnk"}) {
        const auto entry = storage->entry(copy);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->times.written, file_time(written_at));
        // Accessed now, by the copy.
        EXPECT_GT(entry->times.accessed, file_time(written_at));
    }
}

TEST_F(HostStorageTest, CopiesAmongManyFoldersLandWhereNamed) {
    // More folders than are kept open, so that some are let go between a copy's two paths.
    constexpr int folders = 300;
    const auto path = [](int folder, const char* name) {
        const std::string text = "\\f" + std::to_string(folder) + "\\" + name;
        return std::u16string(text.begin(), text.end());
    };
    const auto target = [](int source) { return (source * 7 + 3) % folders; };
    for (int i = 0; i < folders; ++i) {
        write_host_file(root / ("f" + std::to_string(i)) / "a.lnk", std::to_string(i));
    }
    for (int i = 0; i < folders; ++i) {
        ASSERT_EQ(storage->copy_file(path(i, "a.lnk"), path(target(i), "b.lnk"), false),
                  Error::none)
            << i;
    }
    for (int i = 0; i < folders; ++i) {
        EXPECT_EQ(read_host_file(root / ("f" + std::to_string(target(i))) / "b.lnk"),
                  std::to_string(i));
    }
}

// A folder the storage has used, changed here or on the host before the next request: the next
// request goes where the path leads now.
struct FolderChange {
    const char* name;
    std::function<void(Storage&, const fs::path& root)> change;
    Error copied;
    const char* landed;  // where the second copy is on the host, from the root; null: nowhere
};

class UsedFolderChange : public HostStorageTest,
                         public ::testing::WithParamInterface<FolderChange> {};

TEST_P(UsedFolderChange, NextRequestFollowsThePath) {
    write_host_file(root / "src.lnk", "shortcut");
    fs::create_directories(root / "Windows/Desktop");
    fs::create_directories(root / "Windows/Other");
    ASSERT_EQ(storage->copy_file(u"\\src.lnk", u"\\Windows\\Desktop\\first.lnk", false),
              Error::none);

    GetParam().change(*storage, root);

    EXPECT_EQ(storage->copy_file(u"\\src.lnk", u"\\Windows\\Desktop\\second.lnk", false),
              GetParam().copied);
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.path().filename() == "second.lnk") {
            found.push_back(fs::relative(item.path(), root).string());
        }
    }
    const std::vector<std::string> expected = GetParam().landed
                                                  ? std::vector<std::string>{GetParam().landed}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(found, expected);
}

const FolderChange folder_changes[] = {
    {"removed_and_made_again_here",
     [](Storage& s, const fs::path&) {
         EXPECT_EQ(s.remove_file(u"\\Windows\\Desktop\\first.lnk"), Error::none);
         EXPECT_EQ(s.remove_directory(u"\\Windows\\Desktop"), Error::none);
         EXPECT_EQ(s.create_directory(u"\\Windows\\Desktop"), Error::none);
     },
     Error::none, "Windows/Desktop/second.lnk"},
    {"renamed_and_made_again_on_the_host",
     [](Storage&, const fs::path& root) {
         fs::rename(root / "Windows/Desktop", root / "Windows/Old");
         fs::create_directory(root / "Windows/Desktop");
     },
     Error::none, "Windows/Desktop/second.lnk"},
    {"parent_renamed_and_made_again_on_the_host",
     [](Storage&, const fs::path& root) {
         fs::rename(root / "Windows", root / "Old");
         fs::create_directories(root / "Windows/Desktop");
     },
     Error::none, "Windows/Desktop/second.lnk"},
    {"replaced_by_a_link_on_the_host",
     [](Storage&, const fs::path& root) {
         fs::rename(root / "Windows/Desktop", root / "Windows/Old");
         fs::create_directory_symlink("Other", root / "Windows/Desktop");
     },
     Error::none, "Windows/Other/second.lnk"},
    {"moved_away_here_and_made_again",
     [](Storage& s, const fs::path&) {
         EXPECT_EQ(s.move(u"\\Windows\\Desktop", u"\\Windows\\Old"), Error::none);
         EXPECT_EQ(s.create_directory(u"\\Windows\\Desktop"), Error::none);
     },
     Error::none, "Windows/Desktop/second.lnk"},
    {"parent_moved_away_here",
     [](Storage& s, const fs::path&) { EXPECT_EQ(s.move(u"\\Windows", u"\\Old"), Error::none); },
     Error::path_not_found, nullptr},
    {"removed_on_the_host",
     [](Storage&, const fs::path& root) { fs::remove_all(root / "Windows/Desktop"); },
     Error::path_not_found, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Changes, UsedFolderChange, ::testing::ValuesIn(folder_changes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A search keeps the folder's names only, and describes each entry when it reaches it.
TEST_F(HostStorageTest, SearchDescribesEachEntryWhenItReachesIt) {
    write_host_file(root / "Desktop/a.lnk", "a");
    write_host_file(root / "Desktop/b.lnk", "b");
    write_host_file(root / "Desktop/c.lnk", "c");
    write_host_file(root / "Desktop/d.txt", "d");

    auto found = storage->begin_search(u"\\Desktop\\*.lnk");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->current().name, u"a.lnk");
    write_host_file(root / "Desktop/b.lnk", "grown");
    fs::remove(root / "Desktop/c.lnk");
    // Made after the search began: not among its names.
    write_host_file(root / "Desktop/bb.lnk", "new");

    ASSERT_TRUE(found->advance());
    EXPECT_EQ(found->current().name, u"b.lnk");
    EXPECT_EQ(found->current().size, 5u);
    EXPECT_FALSE(found->advance());
    EXPECT_FALSE(found->advance());
}

// Each later step looks for the folder from the root again: one moved out of the root is read
// no further.
TEST_F(HostStorageTest, SearchEndsWhenItsFolderLeavesTheRoot) {
    write_host_file(root / "Desktop/a.lnk", "a");
    write_host_file(root / "Desktop/b.lnk", "b");

    auto found = storage->begin_search(u"\\Desktop\\*.lnk");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->current().name, u"a.lnk");
    fs::rename(root / "Desktop", folder.path() / "outside");
    EXPECT_FALSE(found->advance());
}

}  // namespace

namespace {

// An entry changed on the host between the step of a search that described it and its copy,
// the way the launcher copies what it finds: the copy is what a lookup at the copy would give,
// and nothing but a regular file is opened.
struct ChangeAfterSearch {
    const char* name;
    // Changes "\Short\a.lnk", which holds "first" ("\Short\b.lnk" holds "second"); false when
    // the host does not let the test make the change.
    std::function<bool(const fs::path& source, const fs::path& outside)> change;
    Error copied;
    const char* bytes;  // of the copy; null: none made
    DWORD attributes;   // of the copy
};

class SourceChangedAfterSearch : public HostStorageTest,
                                 public ::testing::WithParamInterface<ChangeAfterSearch> {};

TEST_P(SourceChangedAfterSearch, CopiesWhatTheNameHoldsNow) {
    const ChangeAfterSearch& c = GetParam();
    const fs::path source = root / "Short/a.lnk";
    write_host_file(source, "first");
    write_host_file(root / "Short/b.lnk", "second");
    write_host_file(folder.path() / "outside/c.lnk", "outside");
    fs::create_directories(root / "Desk");
    auto found = storage->begin_search(u"\\Short\\*.lnk");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->current().name, u"a.lnk");

    if (!c.change(source, folder.path() / "outside")) {
        GTEST_SKIP() << "the host does not let this test make the change";
    }
    // Whatever the name holds now, unless a regular file, is never opened.
    const Descriptor opens(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    struct stat now {};
    const bool special = lstat(source.c_str(), &now) == 0 && !S_ISREG(now.st_mode) &&
                         !S_ISDIR(now.st_mode) && !S_ISLNK(now.st_mode);
    if (special) {
        ASSERT_GE(inotify_add_watch(opens.get(), source.c_str(), IN_OPEN), 0);
    }

    EXPECT_EQ(storage->copy_file(u"\\Short\\a.lnk", u"\\Desk\\a.lnk", false), c.copied);
    if (c.bytes != nullptr) {
        EXPECT_EQ(read_host_file(root / "Desk/a.lnk"), c.bytes);
        EXPECT_EQ(storage->attributes(u"\\Desk\\a.lnk"), c.attributes);
    } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Desk/a.lnk")));
    }
    if (special) {
        std::array<char, 256> event;
        EXPECT_LT(read(opens.get(), event.data(), event.size()), 0) << "opened";
    }
}

const ChangeAfterSearch changes_after_search[] = {
    {"rewritten",
     [](const fs::path& source, const fs::path&) {
         write_host_file(source, "rewritten");
         return true;
     },
     Error::none, "rewritten", FILE_ATTRIBUTE_ARCHIVE},
    {"replaced_by_another_file",
     [](const fs::path& source, const fs::path&) {
         write_host_file(source.parent_path() / "new", "another");
         fs::rename(source.parent_path() / "new", source);
         return true;
     },
     Error::none, "another", FILE_ATTRIBUTE_ARCHIVE},
    {"word_written_on_the_host",
     [](const fs::path& source, const fs::path&) {
         const unsigned char word[4] = {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, 0, 0, 0};
         return setxattr(source.c_str(), "user.ce.attributes", word, sizeof word, 0) == 0;
     },
     Error::none, "first", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
    {"removed", [](const fs::path& source, const fs::path&) { return fs::remove(source); },
     Error::file_not_found, nullptr, 0},
    {"replaced_by_a_folder",
     [](const fs::path& source, const fs::path&) {
         return fs::remove(source) && fs::create_directory(source);
     },
     Error::access_denied, nullptr, 0},
    {"replaced_by_a_link_inside",
     [](const fs::path& source, const fs::path&) {
         fs::remove(source);
         fs::create_symlink("b.lnk", source);
         return true;
     },
     Error::none, "second", FILE_ATTRIBUTE_ARCHIVE},
    {"replaced_by_a_link_outside",
     [](const fs::path& source, const fs::path& outside) {
         fs::remove(source);
         fs::create_symlink(outside / "c.lnk", source);
         return true;
     },
     Error::file_not_found, nullptr, 0},
    {"replaced_by_a_pipe",
     [](const fs::path& source, const fs::path&) {
         return fs::remove(source) && mkfifo(source.c_str(), 0600) == 0;
     },
     Error::file_not_found, nullptr, 0},
    {"replaced_by_a_device",
     [](const fs::path& source, const fs::path&) {
         return fs::remove(source) && mknod(source.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     Error::file_not_found, nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Changes, SourceChangedAfterSearch,
                         ::testing::ValuesIn(changes_after_search),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A boot asks for the desktop folder's attributes before every copy into it: a change to the
// folder after they were asked, here or on the host, is seen by the next request.
struct FolderAttributeChange {
    const char* name;
    std::function<void(Storage&, const fs::path& desktop)> change;
    DWORD attributes;
};

class AskedFolderChange : public HostStorageTest,
                          public ::testing::WithParamInterface<FolderAttributeChange> {};

TEST_P(AskedFolderChange, NextRequestSeesIt) {
    write_host_file(root / "src.lnk", "shortcut");
    const fs::path desktop = root / "Windows/Desktop";
    fs::create_directories(desktop);
    for (const char16_t* copy : {u"\\Windows\\Desktop\\a.lnk", u"\\Windows\\Desktop\\b.lnk"}) {
        ASSERT_EQ(storage->attributes(u"\\Windows\\Desktop"), DWORD{FILE_ATTRIBUTE_DIRECTORY});
        ASSERT_EQ(storage->copy_file(u"\\src.lnk", copy, false), Error::none);
    }
    ASSERT_EQ(storage->attributes(u"\\Windows\\Desktop"), DWORD{FILE_ATTRIBUTE_DIRECTORY});

    GetParam().change(*storage, desktop);

    EXPECT_EQ(storage->attributes(u"\\Windows\\Desktop"), GetParam().attributes);
}

void write_word(const fs::path& path, unsigned char word) {
    const unsigned char bytes[4] = {word, 0, 0, 0};
    ASSERT_EQ(setxattr(path.c_str(), "user.ce.attributes", bytes, sizeof bytes, 0), 0);
}

const FolderAttributeChange asked_folder_changes[] = {
    {"word_written_on_the_host",
     [](Storage&, const fs::path& desktop) { write_word(desktop, 0x12); }, 0x12},
    {"word_set_here",
     [](Storage& s, const fs::path&) {
         EXPECT_EQ(s.set_attributes(u"\\Windows\\Desktop", FILE_ATTRIBUTE_HIDDEN), Error::none);
     },
     0x12},
    {"removed_on_the_host", [](Storage&, const fs::path& desktop) { fs::remove_all(desktop); },
     INVALID_FILE_ATTRIBUTES},
    {"replaced_by_a_file_on_the_host",
     [](Storage&, const fs::path& desktop) {
         fs::rename(desktop, desktop.parent_path() / "Old");
         write_host_file(desktop, "file");
     },
     FILE_ATTRIBUTE_ARCHIVE},
    {"replaced_by_a_folder_with_a_word",
     [](Storage&, const fs::path& desktop) {
         fs::rename(desktop, desktop.parent_path() / "Old");
         fs::create_directory(desktop);
         write_word(desktop, 0x11);
     },
     0x11},
};

INSTANTIATE_TEST_SUITE_P(Changes, AskedFolderChange, ::testing::ValuesIn(asked_folder_changes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
