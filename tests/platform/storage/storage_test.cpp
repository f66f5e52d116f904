// What every backend of the panel's storage does alike, run against each of them.
#include "storage_support.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::storage::Disposition;
using platform::storage::Entry;
using platform::storage::Error;
using platform::storage::OpenMode;
using platform::storage::PanelPath;
using platform::storage::Sharing;
using platform::storage::Storage;
using storage_support::bytes_of;
using storage_support::text_of;
using testing_support::TemporaryFolder;

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Storage>(const TemporaryFolder&)> make;
    // The names of a folder whose entries were made as "zeta", "Alpha", "mid", in that order.
    std::vector<std::u16string> listed_order;
    bool keeps_host_files;
    // A case's fixture becomes the image below the storage tested (see settle).
    bool fixture_in_image = false;
};

std::unique_ptr<Storage> overlay_on(const TemporaryFolder& folder) {
    return std::make_unique<platform::storage::OverlayStorage>(
        storage_support::open_host(folder.path()));
}

const Backend backends[] = {
    {"memory",
     [](const TemporaryFolder&) { return std::make_unique<platform::storage::MemoryStorage>(); },
     {u"zeta", u"Alpha", u"mid"},
     false},
    {"host",
     [](const TemporaryFolder& folder) { return storage_support::open_host(folder.path()); },
     {u"Alpha", u"mid", u"zeta"},
     true},
    // Everything in the overlay, over an empty image.
    {"overlay", overlay_on, {u"Alpha", u"mid", u"zeta"}, false},
    // Everything the case made before it acts lies in the image, which the overlay only reads.
    {"overlay_on_image", overlay_on, {u"Alpha", u"mid", u"zeta"}, false, true},
};

// Puts every entry beneath the folder into the other storage, with its word and bytes.
void copy_tree(Storage& from, Storage& to, const std::u16string& folder = u"") {
    const auto entries = from.list(folder.empty() ? u"\\" : folder);
    ASSERT_TRUE(entries) << platform::text::to_utf8(folder);
    for (const Entry& entry : *entries) {
        const std::u16string path = folder + u"\\" + entry.name;
        if (entry.is_folder()) {
            ASSERT_EQ(to.add_folder(path, entry.attributes), Error::none);
            copy_tree(from, to, path);
        } else {
            const auto bytes = from.read_file(path);
            ASSERT_TRUE(bytes);
            ASSERT_EQ(to.add_file(path, entry.attributes,
                                  std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                                   bytes->size())),
                      Error::none);
        }
    }
}

// Where a case's fixture belongs to the image, moves what the storage holds so far into the host
// folder below it and opens the storage anew on it: from then on the case acts on an overlay over
// an image holding its fixture. The image is written while no storage uses it, as a run would.
void settle(const Backend& backend, std::unique_ptr<Storage>& storage,
            const TemporaryFolder& folder) {
    if (!backend.fixture_in_image) return;
    platform::storage::MemoryStorage fixture;
    copy_tree(*storage, fixture);
    storage.reset();
    {
        const auto image = storage_support::open_host(folder.path());
        ASSERT_TRUE(image);
        copy_tree(fixture, *image);
    }
    storage = backend.make(folder);
}

// Names a case of a table run on every backend by both.
const auto backend_and_case_name = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

class StorageTest : public ::testing::TestWithParam<Backend> {
protected:
    StorageTest() : storage(GetParam().make(folder)) {}

    OpenMode mode(Disposition disposition, Sharing sharing = {.read = true, .write = true}) {
        OpenMode chosen;
        chosen.sharing = sharing;
        chosen.disposition = disposition;
        return chosen;
    }

    std::vector<std::u16string> names(std::u16string_view folder_path) {
        std::vector<std::u16string> found;
        const auto entries = storage->list(folder_path);
        if (entries) {
            for (const Entry& entry : *entries) found.push_back(entry.name);
        }
        return found;
    }

    void settle() { ::settle(GetParam(), storage, folder); }

    TemporaryFolder folder;
    std::unique_ptr<Storage> storage;
};

TEST_P(StorageTest, AddedFileHasItsAttributesAndBytes) {
    ASSERT_EQ(
        storage->add_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe", FILE_ATTRIBUTE_ARCHIVE, "program"),
        Error::none);
    settle();
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\Run\\Run1\\Panel.exe"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\Run"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(text_of(storage->read_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe")), "program");
    const auto entry = storage->entry(u"\\Flash Disk\\Run\\Run1\\Panel.exe");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, u"Panel.exe");
    EXPECT_EQ(entry->size, 7u);
}

TEST_P(StorageTest, OnlyHostFilesOpenAsPrograms) {
    storage->add_file(u"\\Windows\\explorer.exe");
    settle();
    const auto program = storage->open_program(u"\\windows\\EXPLORER.EXE");
    // A file of the image is a host file still.
    EXPECT_EQ(program.error(), GetParam().keeps_host_files || GetParam().fixture_in_image
                                   ? Error::none
                                   : Error::not_supported);
    EXPECT_EQ(storage->open_program(u"\\").error(), Error::access_denied);
    EXPECT_EQ(storage->open_program(u"\\Windows\\a|b.exe").error(), Error::invalid_name);
}

TEST_P(StorageTest, LookupIgnoresCaseAndTheLeadingBackslash) {
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk"), Error::none);
    settle();
    EXPECT_EQ(storage->attributes(u"Flash Disk\\SHORTCUT\\Vantrel.lnk"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(storage->attributes(u"\\FLASH DISK\\shortcut\\vantrel.LNK"), FILE_ATTRIBUTE_ARCHIVE);
    const auto entry = storage->entry(u"\\flash disk\\shortcut\\VANTREL.lnk");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, u"Vantrel.lnk");
}

TEST_P(StorageTest, MissingEntriesSayWhatIsMissing) {
    ASSERT_EQ(storage->add_file(u"\\Windows\\explorer.exe"), Error::none);
    settle();
    EXPECT_EQ(storage->attributes(u"\\Windows\\Desktop"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(storage->entry(u"\\Windows\\Desktop").error(), Error::file_not_found);
    EXPECT_EQ(storage->entry(u"\\SD Card\\Run\\Run1").error(), Error::path_not_found);
    EXPECT_EQ(storage->entry(u"\\Windows\\explorer.exe\\inside").error(), Error::path_not_found);
    EXPECT_EQ(storage->entry(u"ICF1:").error(), Error::invalid_name);
}

TEST_P(StorageTest, RootIsAFolder) {
    EXPECT_EQ(storage->attributes(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(storage->set_attributes(u"\\", FILE_ATTRIBUTE_HIDDEN), Error::access_denied);
    EXPECT_EQ(storage->remove_directory(u"\\"), Error::access_denied);
}

TEST_P(StorageTest, CreateDirectoryMakesOneLevel) {
    EXPECT_EQ(storage->create_directory(u"Flash Disk\\SHORTCUT"), Error::path_not_found);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk"), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(storage->create_directory(u"Flash Disk"), Error::none);
    EXPECT_EQ(storage->create_directory(u"Flash Disk\\SHORTCUT"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\SHORTCUT"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(storage->create_directory(u"\\flash disk\\shortcut"), Error::already_exists);
    EXPECT_EQ(names(u"\\Flash Disk"), std::vector<std::u16string>{u"SHORTCUT"});
}

TEST_P(StorageTest, CreateDirectoryRefusesAFileInTheWay) {
    ASSERT_EQ(storage->add_file(u"\\Flash Disk"), Error::none);
    settle();
    EXPECT_EQ(storage->create_directory(u"\\Flash Disk"), Error::already_exists);
    EXPECT_EQ(storage->create_directory(u"\\Flash Disk\\SHORTCUT"), Error::path_not_found);
    EXPECT_EQ(storage->attributes(u"\\Flash Disk"), FILE_ATTRIBUTE_ARCHIVE);
}

struct AttributeCase {
    const char* name;
    bool folder;
    DWORD set;
    DWORD read_back;
};

class StorageAttributes : public ::testing::TestWithParam<std::tuple<Backend, AttributeCase>> {};

TEST_P(StorageAttributes, WordIsKeptAndTheFolderBitFollowsTheKind) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    const std::u16string path = u"\\Run\\entry";
    ASSERT_EQ(c.folder ? storage->add_folder(path) : storage->add_file(path), Error::none);
    settle(backend, storage, folder);
    ASSERT_EQ(storage->set_attributes(path, c.set), Error::none);
    EXPECT_EQ(storage->attributes(path), c.read_back);
}

const AttributeCase attribute_cases[] = {
    {"archive_read_only", false, 0x21, 0x21},
    {"no_bit_at_all", false, 0x00, 0x00},
    {"normal", false, FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
    {"hidden_system", false, 0x26, 0x26},
    {"folder_bit_dropped_on_a_file", false, 0x30, 0x20},
    {"folder_with_archive", true, 0x30, 0x30},
    {"folder_bit_kept_on_a_folder", true, 0x02, 0x12},
    // All ones would read as a missing path.
    {"every_bit_on_a_folder_still_a_folder", true, 0xFFFFFFEF, 0x7FFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(Words, StorageAttributes,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(attribute_cases)),
                         backend_and_case_name);

TEST_P(StorageTest, SetAttributesOfAMissingEntryFails) {
    EXPECT_EQ(storage->set_attributes(u"\\nothing", FILE_ATTRIBUTE_HIDDEN), Error::file_not_found);
    ASSERT_EQ(storage->add_file(u"\\file"), Error::none);
    settle();
    EXPECT_EQ(storage->set_attributes(u"\\file", INVALID_FILE_ATTRIBUTES),
              Error::invalid_parameter);
    EXPECT_EQ(storage->attributes(u"\\file"), FILE_ATTRIBUTE_ARCHIVE);
}

TEST_P(StorageTest, CopyMakesTheTargetWithBytesAndAttributes) {
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk", 0x23, "13#\"\\Tool.exe\""),
              Error::none);
    ASSERT_EQ(storage->add_folder(u"\\Windows\\Desktop"), Error::none);

    settle();
    EXPECT_EQ(
        storage->copy_file(u"Flash Disk\\SHORTCUT\\Tool.lnk", u"Windows\\Desktop\\Tool.lnk", false),
        Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\Windows\\Desktop\\Tool.lnk")), "13#\"\\Tool.exe\"");
    EXPECT_EQ(storage->attributes(u"\\Windows\\Desktop\\Tool.lnk"), 0x23u);
    EXPECT_EQ(text_of(storage->read_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk")),
              "13#\"\\Tool.exe\"");
}

TEST_P(StorageTest, CopyReplacesAnExistingTargetUnlessTold) {
    ASSERT_EQ(storage->add_file(u"\\from.lnk", FILE_ATTRIBUTE_ARCHIVE, "new"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\to.lnk", FILE_ATTRIBUTE_HIDDEN, "old and longer"), Error::none);
    settle();

    EXPECT_EQ(storage->copy_file(u"\\from.lnk", u"\\TO.LNK", true), Error::file_exists);
    EXPECT_EQ(text_of(storage->read_file(u"\\to.lnk")), "old and longer");

    EXPECT_EQ(storage->copy_file(u"\\from.lnk", u"\\TO.LNK", false), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\to.lnk")), "new");
    EXPECT_EQ(storage->attributes(u"\\to.lnk"), FILE_ATTRIBUTE_ARCHIVE);
    // The target keeps its stored name.
    EXPECT_EQ(names(u"\\"), (std::vector<std::u16string>{u"from.lnk", u"to.lnk"}));
}

struct CopyRefusal {
    const char* name;
    std::u16string from;
    std::u16string to;
    Error error;
};

class StorageCopyRefusal : public ::testing::TestWithParam<std::tuple<Backend, CopyRefusal>> {};

TEST_P(StorageCopyRefusal, LeavesEverythingAsItWas) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    ASSERT_EQ(storage->add_file(u"\\a.lnk", FILE_ATTRIBUTE_ARCHIVE, "source"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\locked.lnk", 0x21, "read-only"), Error::none);
    ASSERT_EQ(storage->add_folder(u"\\Desktop"), Error::none);
    settle(backend, storage, folder);

    EXPECT_EQ(storage->copy_file(c.from, c.to, false), c.error);
    EXPECT_EQ(text_of(storage->read_file(u"\\a.lnk")), "source");
    EXPECT_EQ(text_of(storage->read_file(u"\\locked.lnk")), "read-only");
    EXPECT_EQ(storage->attributes(u"\\Desktop"), FILE_ATTRIBUTE_DIRECTORY);
    const auto listed = storage->list(u"\\");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 3u);
}

const CopyRefusal copy_refusals[] = {
    {"onto_itself", u"\\a.lnk", u"\\a.lnk", Error::sharing_violation},
    {"onto_itself_in_another_case", u"\\a.lnk", u"\\A.LNK", Error::sharing_violation},
    {"onto_a_folder", u"\\a.lnk", u"\\Desktop", Error::access_denied},
    {"from_a_folder", u"\\Desktop", u"\\b.lnk", Error::access_denied},
    {"onto_a_read_only_file", u"\\a.lnk", u"\\locked.lnk", Error::access_denied},
    {"from_nothing", u"\\missing.lnk", u"\\b.lnk", Error::file_not_found},
    {"into_a_missing_folder", u"\\a.lnk", u"\\Windows\\Desktop\\a.lnk", Error::path_not_found},
    {"to_a_device", u"\\a.lnk", u"COM1:", Error::invalid_name},
};

INSTANTIATE_TEST_SUITE_P(Copies, StorageCopyRefusal,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(copy_refusals)),
                         backend_and_case_name);

TEST_P(StorageTest, FoldersListInTheBackendsOrder) {
    for (const char16_t* name : {u"\\Run\\zeta", u"\\Run\\Alpha", u"\\Run\\mid"}) {
        ASSERT_EQ(storage->add_file(name), Error::none);
    }
    settle();
    EXPECT_EQ(names(u"\\run"), GetParam().listed_order);
    EXPECT_EQ(storage->list(u"\\Run\\zeta").error(), Error::path_not_found);
    EXPECT_EQ(storage->list(u"\\Nothing").error(), Error::path_not_found);
}

TEST_P(StorageTest, SearchMatchesTheLastComponent) {
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\A.LNK"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\b.lnk"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\Setup.EXE"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\SHORTCUT\\runexe"), Error::none);
    settle();

    const auto shortcuts = storage->search(u"Flash Disk\\SHORTCUT\\*.lnk");
    ASSERT_TRUE(shortcuts);
    ASSERT_EQ(shortcuts->size(), 2u);
    EXPECT_EQ((*shortcuts)[0].name, u"A.LNK");
    EXPECT_EQ((*shortcuts)[1].name, u"b.lnk");

    const auto everything = storage->search(u"\\Flash Disk\\SHORTCUT\\*.*");
    ASSERT_TRUE(everything);
    EXPECT_EQ(everything->size(), 4u);

    const auto literal = storage->search(u"\\flash disk\\shortcut\\setup.exe");
    ASSERT_TRUE(literal);
    ASSERT_EQ(literal->size(), 1u);
    EXPECT_EQ((*literal)[0].name, u"Setup.EXE");
}

TEST_P(StorageTest, SearchTellsAnEmptyResultFromAMissingFolder) {
    ASSERT_EQ(storage->add_folder(u"\\Flash Disk\\SHORTCUT"), Error::none);
    settle();
    EXPECT_EQ(storage->search(u"\\Flash Disk\\SHORTCUT\\*.lnk").error(), Error::file_not_found);
    EXPECT_EQ(storage->search(u"\\Flash Disk\\SHORTCUT\\x.lnk").error(), Error::file_not_found);
    EXPECT_EQ(storage->search(u"\\SD Card\\Run\\Run1\\*.*").error(), Error::path_not_found);
    EXPECT_EQ(storage->search(u"\\").error(), Error::file_not_found);
    EXPECT_EQ(storage->search(u"\\Fl*\\*.*").error(), Error::invalid_name);
}

TEST_P(StorageTest, CreateAlwaysEmptiesAnExistingFile) {
    ASSERT_EQ(
        storage->add_file(u"\\SHORTCUT\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, std::string(100, 'x')),
        Error::none);
    settle();
    auto file = storage->open(u"\\shortcut\\APP.lnk", mode(Disposition::create_always));
    ASSERT_TRUE(file) << static_cast<int>(file.error());
    EXPECT_TRUE(file->existed());
    EXPECT_EQ(file->write(bytes_of("9#\"app.exe\"")).bytes, 11u);
    EXPECT_EQ(file->close(), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\SHORTCUT\\app.lnk")), "9#\"app.exe\"");
    EXPECT_EQ(file->close(), Error::invalid_handle);
}

TEST_P(StorageTest, CreateAlwaysLeavesAReaderOfTheOldFileItsBytes) {
    ASSERT_EQ(storage->add_file(u"\\app.lnk", FILE_ATTRIBUTE_HIDDEN, "old"), Error::none);
    settle();
    auto reader = storage->open(
        u"\\app.lnk",
        mode(Disposition::open_existing, {.read = true, .share_read = true, .share_write = true}));
    ASSERT_TRUE(reader);
    auto writer = storage->open(
        u"\\app.lnk", mode(Disposition::create_always, {.write = true, .share_read = true}));
    ASSERT_TRUE(writer) << static_cast<int>(writer.error());
    EXPECT_EQ(writer->write(bytes_of("new")).error, Error::none);
    EXPECT_EQ(writer->close(), Error::none);

    std::string old(3, '\0');
    EXPECT_EQ(reader->read(std::as_writable_bytes(std::span(old))).bytes, 3u);
    EXPECT_EQ(old, "old");
    EXPECT_EQ(text_of(storage->read_file(u"\\app.lnk")), "new");
    EXPECT_EQ(storage->attributes(u"\\app.lnk"), FILE_ATTRIBUTE_HIDDEN);
}

TEST_P(StorageTest, ReplaceTakesTheNameInOneStep) {
    ASSERT_EQ(storage->add_file(u"\\S\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "old"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\S\\new.tmp", FILE_ATTRIBUTE_HIDDEN, "new"), Error::none);
    settle();
    EXPECT_EQ(storage->replace(u"\\s\\APP.LNK", u"\\S\\new.tmp"), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\S\\app.lnk")), "new");
    EXPECT_EQ(storage->attributes(u"\\S\\app.lnk"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(u"\\S"), std::vector<std::u16string>{u"app.lnk"});
}

struct ReplaceRefusal {
    const char* name;
    std::u16string replaced;
    std::u16string replacement;
    Error error;
};

class StorageReplaceRefusal : public ::testing::TestWithParam<std::tuple<Backend, ReplaceRefusal>> {
};

TEST_P(StorageReplaceRefusal, LeavesBothAsTheyWere) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    ASSERT_EQ(storage->add_file(u"\\old.lnk", FILE_ATTRIBUTE_ARCHIVE, "old"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\new.tmp", FILE_ATTRIBUTE_ARCHIVE, "new"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\locked.lnk", 0x21, "read-only"), Error::none);
    ASSERT_EQ(storage->add_folder(u"\\Desktop"), Error::none);
    settle(backend, storage, folder);
    OpenMode reading;
    reading.sharing = {.read = true, .share_read = true};
    auto held = storage->open(u"\\old.lnk", reading);
    ASSERT_TRUE(held);
    if (std::string(c.name) != "replaced_open") held->close();

    EXPECT_EQ(storage->replace(c.replaced, c.replacement), c.error);
    EXPECT_EQ(text_of(storage->read_file(u"\\old.lnk")), "old");
    EXPECT_EQ(text_of(storage->read_file(u"\\new.tmp")), "new");
    EXPECT_EQ(text_of(storage->read_file(u"\\locked.lnk")), "read-only");
    EXPECT_EQ(storage->attributes(u"\\Desktop"), FILE_ATTRIBUTE_DIRECTORY);
}

const ReplaceRefusal replace_refusals[] = {
    {"replaced_missing", u"\\none.lnk", u"\\new.tmp", Error::file_not_found},
    {"replacement_missing", u"\\old.lnk", u"\\none.tmp", Error::file_not_found},
    {"replaced_read_only", u"\\locked.lnk", u"\\new.tmp", Error::access_denied},
    {"replaced_a_folder", u"\\Desktop", u"\\new.tmp", Error::access_denied},
    {"replacement_a_folder", u"\\old.lnk", u"\\Desktop", Error::access_denied},
    {"onto_itself", u"\\old.lnk", u"\\OLD.LNK", Error::access_denied},
    {"replaced_open", u"\\old.lnk", u"\\new.tmp", Error::sharing_violation},
};

INSTANTIATE_TEST_SUITE_P(Replaces, StorageReplaceRefusal,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(replace_refusals)),
                         backend_and_case_name);

// Where a replacement may be made: the object store (the root, its files and its own folders)
// and not the mounted volumes, however a path is spelt.
struct ObjectStoreCase {
    const char* name;
    std::u16string replaced;
    std::u16string replacement;
    Error error;
};

class StorageReplaceObjectStore
    : public ::testing::TestWithParam<std::tuple<Backend, ObjectStoreCase>> {};

// Every entry by its key: a folder, or a file's attribute word and bytes. On a host backend the
// host folder's own tree too, where a temporary left behind would show.
std::map<std::u16string, std::string> tree_of(Storage& storage, const TemporaryFolder& folder,
                                              bool host) {
    std::map<std::u16string, std::string> tree;
    std::vector<PanelPath> folders{PanelPath()};
    while (!folders.empty()) {
        const PanelPath at = folders.back();
        folders.pop_back();
        const auto listed = storage.list(at.text());
        if (!listed) {
            ADD_FAILURE() << platform::text::to_utf8(at.text()) << " cannot be listed";
            continue;
        }
        for (const Entry& entry : *listed) {
            const PanelPath path = at.child(entry.name);
            if (entry.is_folder()) {
                tree[path.key()] = "folder";
                folders.push_back(path);
            } else {
                tree[path.key()] = std::to_string(entry.attributes) + " " +
                                   text_of(storage.read_file(path.text()));
            }
        }
    }
    if (!host) return tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        std::u16string relative = entry.path().lexically_relative(folder.path()).u16string();
        std::ranges::replace(relative, u'/', u'\\');
        tree[u"host:\\" + platform::text::fold_case(relative)] =
            entry.is_directory() ? "folder" : storage_support::read_host_file(entry.path());
    }
    return tree;
}

TEST_P(StorageReplaceObjectStore, ReplacesThereAloneAndElsewhereChangesNothing) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    for (const char16_t* place : {u"", u"\\Windows", u"\\Temp", u"\\Windows\\Flash Disk",
                                  u"\\Flash Disk2", u"\\Flash Disk", u"\\SD Card\\Run\\Run1"}) {
        const std::u16string at(place);
        ASSERT_EQ(storage->add_file(at + u"\\a.lnk", FILE_ATTRIBUTE_ARCHIVE, "old"), Error::none);
        ASSERT_EQ(storage->add_file(at + u"\\new.tmp", FILE_ATTRIBUTE_HIDDEN, "new"), Error::none);
    }
    settle(backend, storage, folder);
    auto expected = tree_of(*storage, folder, backend.keeps_host_files);
    if (c.error == Error::none) {
        // The replacement's bytes and word under the replaced file's name, in either view.
        const std::u16string replaced = PanelPath::parse(c.replaced)->key();
        const std::u16string replacement = PanelPath::parse(c.replacement)->key();
        for (const std::u16string view : {u"", u"host:"}) {
            const auto moved = expected.find(view + replacement);
            if (moved == expected.end()) continue;
            expected[view + replaced] = moved->second;
            expected.erase(moved);
        }
    }

    EXPECT_EQ(storage->replace(c.replaced, c.replacement), c.error);
    EXPECT_EQ(tree_of(*storage, folder, backend.keeps_host_files), expected);
}

const ObjectStoreCase object_store_cases[] = {
    {"in_the_root", u"\\a.lnk", u"\\new.tmp", Error::none},
    {"in_windows", u"\\Windows\\a.lnk", u"\\Windows\\new.tmp", Error::none},
    {"between_root_folders", u"\\Windows\\a.lnk", u"\\Temp\\new.tmp", Error::none},
    {"spelt_otherwise", u"windows//A.LNK", u"/WINDOWS/./new.tmp", Error::none},
    {"out_of_a_volume_by_dot_dot", u"\\Flash Disk\\..\\Windows\\a.lnk",
     u"\\SD Card\\Run\\..\\..\\Temp\\new.tmp", Error::none},
    {"named_like_a_volume", u"\\Flash Disk2\\a.lnk", u"\\Flash Disk2\\new.tmp", Error::none},
    {"volume_name_below_windows", u"\\Windows\\Flash Disk\\a.lnk",
     u"\\Windows\\Flash Disk\\new.tmp", Error::none},
    {"on_the_flash_disk", u"\\Flash Disk\\a.lnk", u"\\Flash Disk\\new.tmp", Error::not_supported},
    {"deep_on_the_sd_card", u"\\SD Card\\Run\\Run1\\a.lnk", u"\\SD Card\\Run\\Run1\\new.tmp",
     Error::not_supported},
    {"replaced_on_a_volume", u"\\Flash Disk\\a.lnk", u"\\Windows\\new.tmp", Error::not_supported},
    {"replacement_on_a_volume", u"\\Windows\\a.lnk", u"\\Flash Disk\\new.tmp",
     Error::not_supported},
    {"volume_in_other_case", u"\\FLASH DISK\\a.lnk", u"\\flash disk\\new.tmp",
     Error::not_supported},
    {"volume_without_leading_backslash", u"Flash Disk\\a.lnk", u"SD Card/Run/Run1/new.tmp",
     Error::not_supported},
    {"volume_by_slashes_and_doubles", u"//Flash Disk//a.lnk", u"\\\\Flash Disk\\.\\new.tmp",
     Error::not_supported},
    {"into_a_volume_by_dot_dot", u"\\Windows\\..\\Flash Disk\\a.lnk",
     u"\\Temp\\..\\SD Card\\Run\\Run1\\new.tmp", Error::not_supported},
    // Refused before the files are looked for: the volume has no such call at all.
    {"missing_on_a_volume", u"\\Flash Disk\\none.lnk", u"\\Flash Disk\\new.tmp",
     Error::not_supported},
    {"the_volume_itself", u"\\SD Card", u"\\new.tmp", Error::not_supported},
};

INSTANTIATE_TEST_SUITE_P(Replaces, StorageReplaceObjectStore,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(object_store_cases)),
                         backend_and_case_name);

TEST_P(StorageTest, ACopyThatFailsLeavesTheOldTargetAndNoOtherEntry) {
    ASSERT_EQ(storage->add_file(u"\\from.lnk", FILE_ATTRIBUTE_ARCHIVE, std::string(5000, 'n')),
              Error::none);
    ASSERT_EQ(storage->add_file(u"\\D\\to.lnk", FILE_ATTRIBUTE_HIDDEN, "old"), Error::none);
    settle();
    for (const auto call :
         {platform::storage::StoreCall::create, platform::storage::StoreCall::write,
          platform::storage::StoreCall::rename}) {
        auto plan = std::make_shared<platform::storage::FaultPlan>();
        plan->fail(call, 1, Error::disk_full);
        storage->set_fault_plan(plan);
        EXPECT_EQ(storage->copy_file(u"\\from.lnk", u"\\D\\to.lnk", false), Error::disk_full);
        EXPECT_TRUE(plan->struck());
        storage->set_fault_plan(nullptr);
        EXPECT_EQ(text_of(storage->read_file(u"\\D\\to.lnk")), "old");
        EXPECT_EQ(storage->attributes(u"\\D\\to.lnk"), FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(names(u"\\D"), std::vector<std::u16string>{u"to.lnk"});
    }
}

TEST_P(StorageTest, CreatedFileIsArchivedAndReadBack) {
    ASSERT_EQ(storage->add_folder(u"\\Flash Disk"), Error::none);
    settle();
    {
        OpenMode created = mode(Disposition::create_new);
        created.attributes = FILE_ATTRIBUTE_HIDDEN;
        auto file = storage->open(u"\\Flash Disk\\notes.txt", created);
        ASSERT_TRUE(file);
        EXPECT_FALSE(file->existed());
        EXPECT_EQ(file->write(bytes_of("first ")).error, Error::none);
        EXPECT_EQ(file->write(bytes_of("second")).error, Error::none);
        EXPECT_EQ(file->size().value(), 12u);
    }
    EXPECT_EQ(storage->attributes(u"\\Flash Disk\\notes.txt"),
              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    auto file =
        storage->open(u"\\Flash Disk\\notes.txt", mode(Disposition::open_existing, {.read = true}));
    ASSERT_TRUE(file);
    std::string read_back(20, '\0');
    const auto done = file->read(std::as_writable_bytes(std::span(read_back)));
    EXPECT_EQ(done.error, Error::none);
    EXPECT_EQ(read_back.substr(0, done.bytes), "first second");
    EXPECT_EQ(file->write(bytes_of("x")).error, Error::access_denied);
}

TEST_P(StorageTest, ACreateThatFailsLeavesNoFile) {
    ASSERT_EQ(storage->add_folder(u"\\Flash Disk"), Error::none);
    settle();
    OpenMode created = mode(Disposition::create_new);
    created.attributes = FILE_ATTRIBUTE_HIDDEN;
    std::size_t struck = 0;
    for (const auto call :
         {platform::storage::StoreCall::create, platform::storage::StoreCall::metadata,
          platform::storage::StoreCall::close}) {
        auto plan = std::make_shared<platform::storage::FaultPlan>();
        plan->fail(call, 1, Error::disk_full);
        storage->set_fault_plan(plan);
        const auto file = storage->open(u"\\Flash Disk\\new.tmp", created);
        storage->set_fault_plan(nullptr);
        if (!plan->struck()) continue;
        ++struck;
        EXPECT_FALSE(file);
        EXPECT_TRUE(names(u"\\Flash Disk").empty()) << static_cast<int>(call);
    }
    // Every backend fails its create at the creation itself and at setting the attributes.
    EXPECT_GE(struck, 2u);
}

struct OpenRefusal {
    const char* name;
    std::u16string path;
    Disposition disposition;
    Error error;
};

class StorageOpenRefusal : public ::testing::TestWithParam<std::tuple<Backend, OpenRefusal>> {};

TEST_P(StorageOpenRefusal, CreatesNothing) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    ASSERT_EQ(storage->add_file(u"\\Run\\app.exe", FILE_ATTRIBUTE_ARCHIVE, "app"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Run\\locked.exe", 0x21, "locked"), Error::none);
    settle(backend, storage, folder);
    OpenMode refused;
    refused.sharing = {.read = true, .write = true};
    refused.disposition = c.disposition;

    EXPECT_EQ(storage->open(c.path, refused).error(), c.error);
    const auto listed = storage->list(u"\\Run");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 2u);
    EXPECT_EQ(text_of(storage->read_file(u"\\Run\\app.exe")), "app");
    EXPECT_EQ(text_of(storage->read_file(u"\\Run\\locked.exe")), "locked");
}

const OpenRefusal open_refusals[] = {
    {"missing_file", u"\\Run\\new.exe", Disposition::open_existing, Error::file_not_found},
    {"missing_file_to_truncate", u"\\Run\\new.exe", Disposition::truncate_existing,
     Error::file_not_found},
    {"existing_file_to_create_new", u"\\Run\\APP.EXE", Disposition::create_new, Error::file_exists},
    {"missing_folder", u"\\Nothing\\new.exe", Disposition::create_always, Error::path_not_found},
    {"folder", u"\\Run", Disposition::open_always, Error::access_denied},
    {"root", u"\\", Disposition::open_existing, Error::access_denied},
    {"read_only_file", u"\\Run\\locked.exe", Disposition::create_always, Error::access_denied},
    {"device_name", u"HTM1:", Disposition::open_existing, Error::invalid_name},
};

INSTANTIATE_TEST_SUITE_P(Opens, StorageOpenRefusal,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(open_refusals)),
                         backend_and_case_name);

TEST_P(StorageTest, AnUnsharedOpenLocksTheFileUntilClosed) {
    ASSERT_EQ(storage->add_file(u"\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "kept"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\other.lnk"), Error::none);
    settle();
    auto writer = storage->open(u"\\app.lnk", mode(Disposition::open_existing, {.write = true}));
    ASSERT_TRUE(writer);

    EXPECT_EQ(storage->open(u"\\APP.LNK", mode(Disposition::open_existing, {.read = true})).error(),
              Error::sharing_violation);
    EXPECT_EQ(storage->remove_file(u"\\app.lnk"), Error::sharing_violation);
    EXPECT_EQ(storage->copy_file(u"\\app.lnk", u"\\copy.lnk", false), Error::sharing_violation);
    EXPECT_EQ(storage->copy_file(u"\\other.lnk", u"\\app.lnk", false), Error::sharing_violation);
    EXPECT_EQ(text_of(storage->read_file(u"\\app.lnk")), "kept");

    EXPECT_EQ(writer->close(), Error::none);
    EXPECT_TRUE(storage->open(u"\\app.lnk", mode(Disposition::open_existing, {.read = true})));
}

TEST_P(StorageTest, SharedReadersOpenTogether) {
    ASSERT_EQ(storage->add_file(u"\\app.lnk", FILE_ATTRIBUTE_ARCHIVE, "shared"), Error::none);
    settle();
    const Sharing reader{.read = true, .share_read = true};
    auto first = storage->open(u"\\app.lnk", mode(Disposition::open_existing, reader));
    auto second = storage->open(u"\\app.lnk", mode(Disposition::open_existing, reader));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(storage
                  ->open(u"\\app.lnk",
                         mode(Disposition::open_existing, {.write = true, .share_read = true}))
                  .error(),
              Error::sharing_violation);
    EXPECT_EQ(storage->copy_file(u"\\app.lnk", u"\\copy.lnk", false), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\copy.lnk")), "shared");
}

// A copy lets others write its source and its target while it runs, as the core library's copy
// does; it is refused only by an opening that does not share what the copy does.
TEST_P(StorageTest, CopiesBesideOpenFilesAsTheCoreLibraryShares) {
    struct Holder {
        std::u16string_view held;
        Sharing sharing;
        Error copied;
    };
    const Holder holders[] = {
        {u"\\src.lnk", {.read = true, .write = true, .share_read = true}, Error::none},
        {u"\\src.lnk", {.read = true, .write = true}, Error::sharing_violation},
        {u"\\dst.lnk", {.write = true, .share_read = true, .share_write = true}, Error::none},
        {u"\\dst.lnk", {.read = true, .share_read = true}, Error::sharing_violation},
    };
    for (const Holder& holder : holders) {
        ASSERT_EQ(storage->add_file(u"\\src.lnk", FILE_ATTRIBUTE_ARCHIVE, "new"), Error::none);
        ASSERT_EQ(storage->add_file(u"\\dst.lnk", FILE_ATTRIBUTE_ARCHIVE, "old"), Error::none);
        settle();
        auto open = storage->open(holder.held, mode(Disposition::open_existing, holder.sharing));
        ASSERT_TRUE(open);
        EXPECT_EQ(storage->copy_file(u"\\src.lnk", u"\\dst.lnk", false), holder.copied)
            << &holder - holders;
        EXPECT_EQ(open->close(), Error::none);
        EXPECT_EQ(text_of(storage->read_file(u"\\dst.lnk")),
                  holder.copied == Error::none ? "new" : "old");
    }
}

TEST_P(StorageTest, RemovingRefusesWhatTheCoreLibraryRefuses) {
    ASSERT_EQ(storage->add_file(u"\\Run\\locked.exe", 0x21), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Run\\app.exe"), Error::none);
    settle();

    EXPECT_EQ(storage->remove_file(u"\\Run\\locked.exe"), Error::access_denied);
    EXPECT_EQ(storage->remove_file(u"\\Run"), Error::access_denied);
    EXPECT_EQ(storage->remove_directory(u"\\Run\\app.exe"), Error::not_a_folder);
    EXPECT_EQ(storage->remove_directory(u"\\Run"), Error::folder_not_empty);
    EXPECT_EQ(storage->remove_file(u"\\Run\\gone.exe"), Error::file_not_found);

    EXPECT_EQ(storage->remove_file(u"\\RUN\\APP.EXE"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Run\\app.exe"), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(storage->set_attributes(u"\\Run\\locked.exe", FILE_ATTRIBUTE_ARCHIVE), Error::none);
    EXPECT_EQ(storage->remove_file(u"\\Run\\locked.exe"), Error::none);
    EXPECT_EQ(storage->remove_directory(u"\\Run"), Error::none);
    EXPECT_EQ(storage->attributes(u"\\Run"), INVALID_FILE_ATTRIBUTES);
}

// Every entry beneath a folder, one line each: its path as stored, its attribute word and, for
// a file, its bytes and its creation and last-write times.
std::vector<std::string> tree(Storage& storage, const std::u16string& folder = u"") {
    std::vector<std::string> lines;
    const auto entries = storage.list(folder.empty() ? u"\\" : folder);
    if (!entries) return {"<unlisted " + platform::text::to_utf8(folder) + ">"};
    for (const Entry& entry : *entries) {
        const std::u16string path = folder + u"\\" + entry.name;
        std::string line = platform::text::to_utf8(path) + " " + std::to_string(entry.attributes);
        if (entry.is_folder()) {
            lines.push_back(line);
            const auto inner = tree(storage, path);
            lines.insert(lines.end(), inner.begin(), inner.end());
        } else {
            lines.push_back(line + " " + text_of(storage.read_file(path)) + " " +
                            std::to_string(entry.times.created) + " " +
                            std::to_string(entry.times.written));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct MoveCase {
    const char* name;
    std::u16string from;
    std::u16string to;  // in the stored case but for the new name, unless listed says
    Error error;
    // Where what moved is listed afterwards, when not at to.
    std::u16string listed = {};
};

class StorageMove : public ::testing::TestWithParam<std::tuple<Backend, MoveCase>> {};

// A move changes nothing but the paths of what it moves; a refused one changes nothing.
TEST_P(StorageMove, RenamesExactlyWhatItMoves) {
    const auto& [backend, c] = GetParam();
    TemporaryFolder folder;
    auto storage = backend.make(folder);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\Run\\app.exe", 0x21, "app"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\Run\\Sub\\inner.txt", 0x22, "inner"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Flash Disk\\taken.txt", FILE_ATTRIBUTE_ARCHIVE, "taken"),
              Error::none);
    ASSERT_EQ(storage->add_folder(u"\\SD Card\\Run", 0x12), Error::none);
    settle(backend, storage, folder);
    const auto before = tree(*storage);

    EXPECT_EQ(storage->move(c.from, c.to), c.error);

    std::vector<std::string> expected = before;
    if (c.error == Error::none) {
        // Whatever lay at the source or beneath it now lies at the target.
        const std::string from = platform::text::to_utf8(c.from);
        const std::string to = platform::text::to_utf8(c.listed.empty() ? c.to : c.listed);
        for (std::string& line : expected) {
            const bool beneath = line.size() > from.size() &&
                                 (line[from.size()] == ' ' || line[from.size()] == '\\') &&
                                 strncasecmp(line.c_str(), from.c_str(), from.size()) == 0;
            if (beneath) line = to + line.substr(from.size());
        }
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(tree(*storage), expected);
}

const MoveCase move_cases[] = {
    {"file_renamed", u"\\Flash Disk\\Run\\app.exe", u"\\Flash Disk\\Run\\setup.exe", Error::none},
    {"file_to_another_folder_named_in_another_case", u"\\FLASH DISK\\run\\APP.EXE",
     u"\\SD Card\\Run\\App.exe", Error::none},
    {"folder_with_everything_in_it", u"\\Flash Disk\\Run", u"\\SD Card\\Run\\Run1", Error::none},
    {"folder_renamed_to_a_longer_name", u"\\Flash Disk\\Run", u"\\Flash Disk\\Runner", Error::none},
    {"folder_up_one_level", u"\\Flash Disk\\Run\\Sub", u"\\Sub", Error::none},
    {"onto_a_file", u"\\Flash Disk\\Run\\app.exe", u"\\Flash Disk\\taken.txt",
     Error::already_exists},
    {"onto_a_file_in_another_case", u"\\Flash Disk\\Run\\app.exe", u"\\FLASH DISK\\TAKEN.TXT",
     Error::already_exists},
    {"onto_a_folder", u"\\Flash Disk\\taken.txt", u"\\SD Card\\Run", Error::already_exists},
    {"file_renamed_in_another_case", u"\\Flash Disk\\Run\\app.exe", u"\\Flash Disk\\Run\\App.EXE",
     Error::none},
    {"folder_renamed_in_another_case", u"\\Flash Disk\\Run", u"\\Flash Disk\\RUN", Error::none},
    {"renamed_in_another_case_through_folders_in_another_case", u"\\Flash Disk\\Run\\app.exe",
     u"\\FLASH DISK\\run\\APP.exe", Error::none, u"\\Flash Disk\\Run\\APP.exe"},
    {"named_in_another_case_onto_its_stored_spelling", u"\\FLASH DISK\\RUN\\APP.EXE",
     u"\\Flash Disk\\Run\\app.exe", Error::none},
    {"onto_itself", u"\\Flash Disk\\Run\\app.exe", u"\\Flash Disk\\Run\\app.exe",
     Error::already_exists},
    {"onto_itself_through_folders_in_another_case", u"\\Flash Disk\\Run\\app.exe",
     u"\\flash disk\\run\\app.exe", Error::already_exists},
    {"folder_onto_itself_through_a_folder_in_another_case", u"\\Flash Disk\\Run\\Sub",
     u"\\Flash Disk\\RUN\\Sub", Error::already_exists},
    {"onto_the_root", u"\\Flash Disk\\taken.txt", u"\\", Error::already_exists},
    {"the_root", u"\\", u"\\Other", Error::access_denied},
    {"folder_into_itself", u"\\Flash Disk\\Run", u"\\Flash Disk\\Run\\Sub\\Run",
     Error::access_denied},
    {"folder_into_itself_in_another_case", u"\\Flash Disk\\Run", u"\\flash disk\\RUN\\Moved",
     Error::access_denied},
    {"from_nothing", u"\\Flash Disk\\Run\\gone.exe", u"\\Flash Disk\\gone.exe",
     Error::file_not_found},
    {"from_a_missing_folder", u"\\Nothing\\app.exe", u"\\Flash Disk\\app.exe",
     Error::path_not_found},
    {"into_a_missing_folder", u"\\Flash Disk\\taken.txt", u"\\SD Card\\Missing\\taken.txt",
     Error::path_not_found},
    {"into_a_file", u"\\Flash Disk\\Run\\app.exe", u"\\Flash Disk\\taken.txt\\app.exe",
     Error::path_not_found},
    {"to_a_device", u"\\Flash Disk\\taken.txt", u"COM1:", Error::invalid_name},
};

INSTANTIATE_TEST_SUITE_P(Moves, StorageMove,
                         ::testing::Combine(::testing::ValuesIn(backends),
                                            ::testing::ValuesIn(move_cases)),
                         backend_and_case_name);

TEST_P(StorageTest, NothingOpenMoves) {
    ASSERT_EQ(storage->add_file(u"\\Run\\Sub\\open.txt", FILE_ATTRIBUTE_ARCHIVE, "open"),
              Error::none);
    ASSERT_EQ(storage->add_file(u"\\Run\\other.txt"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Runner\\open.txt"), Error::none);
    settle();
    auto reader = storage->open(u"\\run\\sub\\OPEN.TXT", mode(Disposition::open_existing,
                                                              {.read = true, .share_read = true}));
    auto neighbour = storage->open(u"\\Runner\\open.txt", mode(Disposition::open_existing));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(neighbour);

    EXPECT_EQ(storage->move(u"\\Run\\Sub\\open.txt", u"\\Run\\moved.txt"),
              Error::sharing_violation);
    EXPECT_EQ(storage->move(u"\\Run\\Sub", u"\\Sub"), Error::sharing_violation);
    EXPECT_EQ(storage->move(u"\\RUN", u"\\Moved"), Error::sharing_violation);
    EXPECT_EQ(storage->move(u"\\Run\\Sub\\open.txt", u"\\Run\\Sub\\Open.txt"),
              Error::sharing_violation);
    EXPECT_EQ(text_of(storage->read_file(u"\\Run\\Sub\\open.txt")), "open");
    // An open file elsewhere, even under a name that begins alike, holds nothing here.
    EXPECT_EQ(storage->move(u"\\Run\\other.txt", u"\\Run\\Sub\\other.txt"), Error::none);

    EXPECT_EQ(reader->close(), Error::none);
    EXPECT_EQ(storage->move(u"\\Run", u"\\Moved"), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\Moved\\Sub\\open.txt")), "open");
    EXPECT_EQ(text_of(storage->read_file(u"\\Moved\\Sub\\other.txt")), "");
    EXPECT_EQ(storage->attributes(u"\\Run"), INVALID_FILE_ATTRIBUTES);
}

TEST_P(StorageTest, MovedFileOpensUnderItsNewName) {
    ASSERT_EQ(storage->add_file(u"\\Run\\app.exe", FILE_ATTRIBUTE_ARCHIVE, "app"), Error::none);
    ASSERT_EQ(storage->add_folder(u"\\Bin"), Error::none);
    settle();
    ASSERT_EQ(storage->move(u"\\Run\\app.exe", u"\\Bin\\tool.exe"), Error::none);
    EXPECT_EQ(names(u"\\Run"), std::vector<std::u16string>{});
    EXPECT_EQ(names(u"\\Bin"), std::vector<std::u16string>{u"tool.exe"});
    // The old name is free again and stands for nothing.
    EXPECT_EQ(storage->open(u"\\Run\\app.exe", mode(Disposition::open_existing)).error(),
              Error::file_not_found);
    EXPECT_EQ(storage->move(u"\\Bin\\TOOL.EXE", u"\\Run\\app.exe"), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\run\\APP.exe")), "app");
}

TEST_P(StorageTest, NamesWithPercentAndHangulAreOrdinaryNames) {
    ASSERT_EQ(storage->add_folder(u"\\Windows\\바탕 화면"), Error::none);
    ASSERT_EQ(storage->add_file(u"\\Run\\100%s %d.exe", FILE_ATTRIBUTE_ARCHIVE, "%s"), Error::none);
    settle();
    EXPECT_EQ(
        storage->copy_file(u"\\Run\\100%s %d.exe", u"\\Windows\\바탕 화면\\100%s %d.exe", false),
        Error::none);
    EXPECT_EQ(names(u"\\Windows\\바탕 화면"), std::vector<std::u16string>{u"100%s %d.exe"});
    EXPECT_EQ(text_of(storage->read_file(u"\\Windows\\바탕 화면\\100%s %d.exe")), "%s");
}

TEST_P(StorageTest, AddFileReplacesContentAndRefusesAFolder) {
    ASSERT_EQ(storage->add_file(u"\\a.txt", 0x21, "long content"), Error::none);
    settle();
    ASSERT_EQ(storage->add_file(u"\\A.TXT", FILE_ATTRIBUTE_ARCHIVE, "short"), Error::none);
    EXPECT_EQ(text_of(storage->read_file(u"\\a.txt")), "short");
    EXPECT_EQ(storage->attributes(u"\\a.txt"), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_EQ(storage->add_folder(u"\\Folder"), Error::none);
    EXPECT_EQ(storage->add_file(u"\\Folder"), Error::access_denied);
    EXPECT_EQ(storage->add_file(u"\\a.txt\\inner"), Error::path_not_found);
}

TEST(MemoryStorageTimes, StampedWhenMadeWrittenAndCopiedOnto) {
    platform::storage::MemoryStorage storage;
    platform::clock::FileTime now = 1000;
    storage.set_time_source([&now] { return now; });
    const auto times_of = [&storage](std::u16string_view path) {
        const auto entry = storage.entry(path);
        return entry ? entry->times : platform::storage::FileTimes{1, 1, 1};
    };
    const auto same = [](const platform::storage::FileTimes& left,
                         const platform::storage::FileTimes& right) {
        return left.created == right.created && left.accessed == right.accessed &&
               left.written == right.written;
    };

    ASSERT_EQ(storage.add_file(u"\\Run\\app.exe", FILE_ATTRIBUTE_ARCHIVE, "app"), Error::none);
    EXPECT_TRUE(same(times_of(u"\\Run\\app.exe"), {1000, 1000, 1000}));
    EXPECT_TRUE(same(times_of(u"\\Run"), {1000, 1000, 1000}));

    now = 2000;
    OpenMode writing;
    writing.sharing = {.read = true, .write = true};
    {
        auto file = storage.open(u"\\Run\\app.exe", writing);
        ASSERT_TRUE(file);
        now = 2500;  // opening alone is no write
        ASSERT_TRUE(file->times());
        EXPECT_TRUE(same(*file->times(), {1000, 1000, 1000}));
        ASSERT_EQ(file->write(bytes_of("new")).error, Error::none);
        EXPECT_TRUE(same(*file->times(), {1000, 2500, 2500}));
    }
    EXPECT_TRUE(same(times_of(u"\\Run\\app.exe"), {1000, 2500, 2500}));

    now = 3000;
    ASSERT_EQ(storage.add_file(u"\\Run\\old.exe"), Error::none);
    now = 4000;
    ASSERT_EQ(storage.copy_file(u"\\Run\\app.exe", u"\\Run\\copy.exe", false), Error::none);
    ASSERT_EQ(storage.copy_file(u"\\Run\\app.exe", u"\\Run\\old.exe", false), Error::none);
    // Made, or kept as made, but as new as the source.
    EXPECT_TRUE(same(times_of(u"\\Run\\copy.exe"), {4000, 4000, 2500}));
    EXPECT_TRUE(same(times_of(u"\\Run\\old.exe"), {3000, 4000, 2500}));
    EXPECT_TRUE(same(times_of(u"\\Run\\app.exe"), {1000, 2500, 2500}));

    now = 5000;
    ASSERT_EQ(storage.move(u"\\Run\\app.exe", u"\\app.exe"), Error::none);
    EXPECT_TRUE(same(times_of(u"\\app.exe"), {1000, 2500, 2500}));

    // Emptied by its opening, the file counts as written.
    OpenMode emptying = writing;
    emptying.disposition = Disposition::create_always;
    ASSERT_TRUE(storage.open(u"\\app.exe", emptying));
    EXPECT_TRUE(same(times_of(u"\\app.exe"), {1000, 5000, 5000}));
}

TEST(MemoryStorageTimes, ReadOnlyThroughAnOpeningThatMayRead) {
    platform::storage::MemoryStorage storage;
    ASSERT_EQ(storage.add_file(u"\\a.txt"), Error::none);
    OpenMode writing;
    writing.sharing = {.write = true};
    auto file = storage.open(u"\\a.txt", writing);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->times().error(), Error::access_denied);
    EXPECT_EQ(file->close(), Error::none);
    EXPECT_EQ(file->times().error(), Error::invalid_handle);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::ValuesIn(backends),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
