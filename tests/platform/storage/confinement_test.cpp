// No request of the panel's programs reaches anything outside the panel's host folder.
#include "storage_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using platform::storage::Disposition;
using platform::storage::Error;
using platform::storage::OpenMode;
using platform::storage::Storage;
using testing_support::TemporaryFolder;

// Every file under a folder with its bytes, and every folder.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        seen[name] = item.is_symlink()     ? "link"
                     : item.is_directory() ? "folder"
                                           : storage_support::read_host_file(item.path());
    }
    return seen;
}

struct Attack {
    const char* name;
    std::function<void(Storage&)> run;
};

// A panel's folder beside one outside it, with links leading out.
class HostileFolders : public ::testing::Test {
protected:
    HostileFolders() : root(folder.path() / "panel" / "fs"), outside(folder.path() / "outside") {
        fs::create_directories(root / "Flash Disk");
        storage_support::write_host_file(outside / "secret.txt", "secret");
        fs::create_directories(outside / "Run");
        storage_support::write_host_file(root / "Flash Disk/app.exe", "program");
        // Links placed inside the panel's folder by whoever prepared it.
        fs::create_directory_symlink(outside, root / "absolute");
        fs::create_directory_symlink("../../outside", root / "relative");
        fs::create_directory_symlink("../../../outside", root / "Flash Disk/deeper");
        fs::create_symlink(outside / "secret.txt", root / "secret.txt");
        fs::create_symlink(outside / "fresh.txt", root / "dangling.txt");
    }

    TemporaryFolder folder;
    fs::path root;
    fs::path outside;
};

class Confinement : public HostileFolders, public ::testing::WithParamInterface<Attack> {};

TEST_P(Confinement, OutsideStaysUntouched) {
    const auto before = snapshot(outside);
    const auto storage = storage_support::open_host(root);
    GetParam().run(*storage);
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_EQ(storage_support::read_host_file(outside / "secret.txt"), "secret");
}

OpenMode writing(Disposition disposition) {
    OpenMode mode;
    mode.sharing = {.read = true, .write = true};
    mode.disposition = disposition;
    return mode;
}

void write_through(Storage& storage, std::u16string_view path, Disposition disposition) {
    if (auto file = storage.open(path, writing(disposition))) {
        file->write(storage_support::bytes_of("written"));
    }
}

const Attack attacks[] = {
    {"folder_in_absolute_link", [](Storage& s) { s.create_directory(u"\\absolute\\Run\\new"); }},
    {"folder_in_relative_link", [](Storage& s) { s.create_directory(u"\\relative\\made"); }},
    {"deeper_relative_link", [](Storage& s) { s.add_folder(u"\\Flash Disk\\deeper\\made\\more"); }},
    {"dot_dot_chain", [](Storage& s) { s.add_file(u"..\\..\\..\\..\\outside\\made.txt"); }},
    {"dot_dot_after_link", [](Storage& s) { s.add_file(u"\\relative\\..\\..\\outside\\x.txt"); }},
    {"overwrite_through_link",
     [](Storage& s) { write_through(s, u"\\absolute\\secret.txt", Disposition::create_always); }},
    {"create_through_dangling_link",
     [](Storage& s) { write_through(s, u"\\dangling.txt", Disposition::open_always); }},
    {"truncate_linked_file",
     [](Storage& s) { write_through(s, u"\\secret.txt", Disposition::truncate_existing); }},
    {"copy_onto_linked_file",
     [](Storage& s) { s.copy_file(u"\\Flash Disk\\app.exe", u"\\secret.txt", false); }},
    {"copy_into_linked_folder",
     [](Storage& s) { s.copy_file(u"\\Flash Disk\\app.exe", u"\\relative\\app.exe", false); }},
    {"copy_out_of_linked_file",
     [](Storage& s) {
         s.copy_file(u"\\secret.txt", u"\\Flash Disk\\leak.txt", false);
         EXPECT_NE(storage_support::text_of(s.read_file(u"\\Flash Disk\\leak.txt")), "secret");
     }},
    {"read_linked_file",
     [](Storage& s) {
         EXPECT_NE(storage_support::text_of(s.read_file(u"\\secret.txt")), "secret");
     }},
    {"move_into_linked_folder",
     [](Storage& s) {
         s.move(u"\\Flash Disk\\app.exe", u"\\absolute\\app.exe");
         s.move(u"\\Flash Disk\\app.exe", u"\\relative\\Run\\app.exe");
         s.move(u"\\Flash Disk\\app.exe", u"\\Flash Disk\\deeper\\app.exe");
     }},
    {"move_out_of_linked_folder",
     [](Storage& s) {
         s.move(u"\\absolute\\secret.txt", u"\\Flash Disk\\secret.txt");
         s.move(u"\\relative\\Run", u"\\Flash Disk\\Run");
         EXPECT_NE(storage_support::text_of(s.read_file(u"\\Flash Disk\\secret.txt")), "secret");
     }},
    {"move_links_leading_out",
     [](Storage& s) {
         // Inside the root they lead nowhere, so there is nothing to move.
         EXPECT_EQ(s.move(u"\\secret.txt", u"\\Flash Disk\\moved.txt"), Error::file_not_found);
         EXPECT_EQ(s.move(u"\\absolute", u"\\Flash Disk\\moved"), Error::file_not_found);
     }},
    {"move_dot_dot_chains",
     [](Storage& s) {
         s.move(u"..\\..\\outside\\secret.txt", u"\\Flash Disk\\leak.txt");
         s.move(u"\\Flash Disk\\app.exe", u"..\\..\\..\\outside\\app.exe");
     }},
    {"mark_linked_file", [](Storage& s) { s.set_attributes(u"\\secret.txt", 0x21); }},
    {"remove_linked_file",
     [](Storage& s) {
         s.remove_file(u"\\absolute\\secret.txt");
         s.remove_file(u"\\secret.txt");
     }},
    {"remove_linked_folder", [](Storage& s) { s.remove_directory(u"\\relative\\Run"); }},
    {"list_linked_folder",
     [](Storage& s) {
         const auto entries = s.list(u"\\absolute");
         EXPECT_TRUE(!entries || entries->empty());
     }},
    {"device_like_names",
     [](Storage& s) {
         s.add_file(u"NUL");
         s.add_file(u"COM1:");
         s.add_file(u"ICF1:");
         s.create_directory(u"\\\\?\\outside");
     }},
    {"long_and_odd_names",
     [](Storage& s) {
         s.add_file(u"\\" + std::u16string(255, u'n'));
         s.add_file(u"\\" + std::u16string(300, u'n'));
         s.add_file(u"\\100%s %d%n.exe");
         s.add_file(u"\\바탕 화면\\ü.lnk");
     }},
};

INSTANTIATE_TEST_SUITE_P(Attacks, Confinement, ::testing::ValuesIn(attacks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Confinement, WritesThroughLinksLandInsideTheRoot) {
    fs::create_directories(root / "outside");
    const auto storage = storage_support::open_host(root);
    ASSERT_EQ(storage->add_file(u"\\relative\\made.txt", FILE_ATTRIBUTE_ARCHIVE, "inside"),
              Error::none);
    // "../../outside" climbs no higher than the root, so the link names root/outside.
    EXPECT_EQ(storage_support::read_host_file(root / "outside/made.txt"), "inside");
    EXPECT_FALSE(fs::exists(outside / "made.txt"));
}

TEST_F(Confinement, ALinkLeadingNowhereInsideTheRootIsNoFolder) {
    const auto storage = storage_support::open_host(root);
    EXPECT_EQ(storage->attributes(u"\\relative"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(storage->create_directory(u"\\relative"), Error::already_exists);
    EXPECT_EQ(storage->add_file(u"\\relative\\made.txt"), Error::already_exists);
    EXPECT_FALSE(fs::exists(root / "outside"));
}

// A folder the storage has already used, taken away by the host before the next requests.
struct Swap {
    const char* name;
    std::function<void(const fs::path& root, const fs::path& outside)> swap;
};

using FolderChecks = platform::storage::HostStorage::FolderChecks;

class UsedFolderSwap : public HostileFolders,
                       public ::testing::WithParamInterface<std::tuple<Swap, FolderChecks>> {};

TEST_P(UsedFolderSwap, LaterRequestsStayInside) {
    const auto& [swap, checks] = GetParam();
    const auto storage = storage_support::open_host(root, checks);
    // Busy enough to watch, before the folders to be swapped are found.
    if (checks == FolderChecks::watched_when_busy) {
        for (unsigned i = 0; i < platform::storage::HostStorage::requests_before_watching; ++i)
            storage->attributes(u"\\Flash Disk");
    }
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\Work\\a.txt", FILE_ATTRIBUTE_ARCHIVE, "kept"),
              Error::none);
    ASSERT_EQ(storage->copy_file(u"\\Flash Disk\\app.exe", u"\\Flash Disk\\Work\\b.txt", false),
              Error::none);
    storage_support::write_host_file(root / "plain.txt", "plain");

    swap.swap(root, outside);
    const auto before = snapshot(outside);

    storage->copy_file(u"\\plain.txt", u"\\Flash Disk\\Work\\c.txt", false);
    storage->copy_file(u"\\plain.txt", u"\\Flash Disk\\Work\\b.txt", false);
    storage->copy_file(u"\\Flash Disk\\Work\\a.txt", u"\\leak.txt", false);
    EXPECT_NE(storage_support::text_of(storage->read_file(u"\\leak.txt")), "kept");
    EXPECT_NE(storage_support::text_of(storage->read_file(u"\\Flash Disk\\Work\\a.txt")), "kept");
    const auto listed = storage->list(u"\\Flash Disk\\Work");
    EXPECT_TRUE(!listed || listed->empty());
    write_through(*storage, u"\\Flash Disk\\Work\\a.txt", Disposition::open_always);
    storage->set_attributes(u"\\Flash Disk\\Work\\b.txt", 0x21);
    storage->remove_file(u"\\Flash Disk\\Work\\b.txt");
    storage->add_file(u"\\Flash Disk\\Work\\d.txt");

    EXPECT_EQ(snapshot(outside), before);
}

const Swap swaps[] = {
    {"moved_outside",
     [](const fs::path& root, const fs::path& outside) {
         fs::rename(root / "Flash Disk", outside / "moved");
     }},
    {"replaced_by_absolute_link",
     [](const fs::path& root, const fs::path& outside) {
         fs::rename(root / "Flash Disk", root / "old");
         fs::create_directory_symlink(outside, root / "Flash Disk");
     }},
    {"inner_folder_replaced_by_relative_link",
     [](const fs::path& root, const fs::path&) {
         fs::rename(root / "Flash Disk/Work", root / "old");
         fs::create_directory_symlink("../../../outside", root / "Flash Disk/Work");
     }},
    // In one step: no moment at which either name is missing.
    {"exchanged_with_absolute_link",
     [](const fs::path& root, const fs::path& outside) {
         fs::create_directory_symlink(outside, root / "elsewhere");
         ASSERT_EQ(renameat2(AT_FDCWD, (root / "Flash Disk").c_str(), AT_FDCWD,
                             (root / "elsewhere").c_str(), RENAME_EXCHANGE),
                   0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Swaps, UsedFolderSwap,
                         ::testing::Combine(::testing::ValuesIn(swaps),
                                            ::testing::Values(FolderChecks::watched,
                                                              FolderChecks::watched_when_busy,
                                                              FolderChecks::by_name)),
                         [](const auto& info) {
                             const FolderChecks checks = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (checks == FolderChecks::watched ? "_watched"
                                     : checks == FolderChecks::watched_when_busy
                                         ? "_watched_when_busy"
                                         : "_by_name");
                         });

}  // namespace
