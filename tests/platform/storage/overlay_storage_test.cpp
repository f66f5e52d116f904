// The overlay over a panel's image: a boot on it sees what it would see on the image itself, and
// the image, and everything beside it, stays as it was.
#include "storage_support.h"
#include "support/folder_snapshot.h"
#include "support/host_panel.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::storage::Disposition;
using platform::storage::Entry;
using platform::storage::Error;
using platform::storage::HostStorage;
using platform::storage::OpenMode;
using platform::storage::OverlaySettings;
using platform::storage::OverlayStorage;
using platform::storage::Storage;
using storage_support::bytes_of;
using storage_support::text_of;
using storage_support::write_host_file;
using testing_support::TemporaryFolder;

// Opens the image folder read only, so the storage over it cannot be the one that changes it. A
// failed opening is recorded without ending the test and yields a null pointer; the capped child
// process further down tests for that null, because an expectation recorded in a child does not
// reach the parent's results.
std::unique_ptr<HostStorage> open_image(const fs::path& root) {
    auto opened = HostStorage::open(root, HostStorage::FolderChecks::watched_when_busy,
                                    HostStorage::Access::read_only);
    EXPECT_TRUE(opened) << opened.error();
    return opened ? std::move(*opened) : nullptr;
}

// Builds an opening that asks for reading and writing and by default shares neither, so a second
// opening of the same file is refused until the first is closed. The attribute word stays at the
// default of OpenMode.
OpenMode mode(Disposition disposition,
              platform::storage::Sharing sharing = {.read = true, .write = true}) {
    OpenMode chosen;
    chosen.sharing = sharing;
    chosen.disposition = disposition;
    return chosen;
}

// Every entry beneath the folder in the order the storage lists it, depth first: its path, its
// word and a file's bytes.
std::vector<std::string> listed(Storage& storage, const std::u16string& folder) {
    std::vector<std::string> lines;
    // The root is given as an empty string and turned into a single backslash only for the call.
    // Paths are built as folder, backslash, name, so starting from a backslash would give two of
    // them at the front of each line.
    const auto entries = storage.list(folder.empty() ? u"\\" : folder);
    // A folder that cannot be listed becomes a line of its own, so the comparison fails with
    // something readable and does not look like an empty folder.
    if (!entries) return {"<unlisted>"};
    for (const Entry& entry : *entries) {
        const std::u16string path = folder + u"\\" + entry.name;
        // The attribute word is printed in decimal: 16 is a folder, 32 an archived file, 2 a
        // hidden one, and sums such as 18 or 33 are combinations of bits.
        std::string line = platform::text::to_utf8(path) + " " + std::to_string(entry.attributes);
        if (entry.is_folder()) {
            lines.push_back(line + " folder");
            // The folder's own line comes first and its contents directly after it. Nothing is
            // sorted, so the expected tables also check the order in which the overlay lists its
            // entries.
            const auto inner = listed(storage, path);
            lines.insert(lines.end(), inner.begin(), inner.end());
        } else {
            lines.push_back(line + " " + text_of(storage.read_file(path)));
        }
    }
    return lines;
}

// An image in <folder>/fs beside a folder it must never reach, <folder>/outside, which two of its
// links name.
class OverlayOnImage : public testing::Test {
protected:
    // Writes the fixture with plain host calls while no storage is open on the folder.
    OverlayOnImage() {
        write_host_file(root() / "Flash Disk/SHORTCUT/b.lnk", "image b");
        write_host_file(root() / "Flash Disk/SHORTCUT/d.lnk", "image d");
        write_host_file(root() / "Flash Disk/Run/Run1/Panel.exe", "program");
        write_host_file(root() / "Flash Disk/Run/Run1/Sub/inner.txt", "inner");
        write_host_file(root() / "Windows/old.txt", "old");
        write_host_file(root() / "Windows/new.tmp", "new");
        fs::create_directories(root() / "Windows/Desktop");
        write_host_file(outside() / "kept.txt", "outside");
        // One link is absolute and the other relative. From fs/Flash Disk the two steps up lead
        // past fs to the temporary folder, so both links reach the same outside folder on the
        // host.
        fs::create_directory_symlink(outside(), root() / "Windows/Out");
        fs::create_directory_symlink("../../outside", root() / "Flash Disk/Up");
        // The snapshots come last, so they hold the whole fixture, links included. Anything
        // written after this point counts as a change, unless a test does without
        // expect_untouched.
        m_image_before = testing_support::folder_snapshot(root());
        m_outside_before = testing_support::folder_snapshot(outside());
    }

    fs::path root() const { return m_folder.path() / "fs"; }
    fs::path outside() const { return m_folder.path() / "outside"; }

    // The image, and what lies beside it, as they were before the overlay was made.
    void expect_untouched() const {
        // Compares contents against the snapshots from the constructor, then looks at the names
        // next to the image, where a scratch file or folder of the overlay would show up as a
        // third entry.
        EXPECT_EQ(testing_support::folder_snapshot(root()), m_image_before);
        EXPECT_EQ(testing_support::folder_snapshot(outside()), m_outside_before);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            beside.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no promised order, so they are sorted before
        // they are compared.
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"fs", "outside"}));
    }

    // The constructor body writes beneath this folder through root() and outside(), which works
    // because members are constructed before the body runs.
    TemporaryFolder m_folder;
    std::map<std::string, std::string> m_image_before;
    std::map<std::string, std::string> m_outside_before;
};

// One row of the table: what is done to the overlay, and what one of its folders must then look
// like. GoogleTest uses the name as part of the test's name, so it has to be unique in the table
// and made of letters, digits and underscores.
struct ImageCase {
    const char* name;
    std::function<void(Storage&)> act;
    std::u16string shown;  // the folder listed afterwards
    std::vector<std::string> expected;
};

// GoogleTest finds this function by argument lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one that OverlayOnImage already has.
class OverlayActs : public OverlayOnImage, public testing::WithParamInterface<ImageCase> {};

// What the boot sees is the image changed as it asked; the image itself is not changed at all.
TEST_P(OverlayActs, ShowTheChangeAndLeaveTheImage) {
    const ImageCase& c = GetParam();
    {
        // The inner scope destroys the overlay before the image is compared, so a change made only
        // while it shuts down would be caught as well.
        OverlayStorage overlay(open_image(root()));
        c.act(overlay);
        EXPECT_EQ(listed(overlay, c.shown), c.expected);
    }
    expect_untouched();
}

// Checks a step that has to succeed. A failed ASSERT returns from this function only, so the
// failure is recorded but the steps after it in the case still run.
void ok(Error error) {
    ASSERT_EQ(error, Error::none);
}

// Expected lines are in listing order, which goes by character code: capitals come before small
// letters, so Run precedes SHORTCUT and Desktop precedes new.tmp. Neither of the two links appears
// in a listing.
const ImageCase image_cases[] = {
    {"nothing_done",
     [](Storage&) {},
     u"\\Flash Disk",
     {"\\Flash Disk\\Run 16 folder", "\\Flash Disk\\Run\\Run1 16 folder",
      "\\Flash Disk\\Run\\Run1\\Panel.exe 32 program", "\\Flash Disk\\Run\\Run1\\Sub 16 folder",
      "\\Flash Disk\\Run\\Run1\\Sub\\inner.txt 32 inner", "\\Flash Disk\\SHORTCUT 16 folder",
      "\\Flash Disk\\SHORTCUT\\b.lnk 32 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}},
    {"own_entries_list_among_the_images_in_host_order",
     [](Storage& s) {
         // The names are added out of order and must be merged with the two of the image. C is
         // 0x43 and a is 0x61, so the result is C, a, b, d, e and not an order that ignores case.
         for (const char16_t* name : {u"e.lnk", u"C.lnk", u"a.lnk"}) {
             ok(s.add_file(std::u16string(u"\\Flash Disk\\SHORTCUT\\") + name,
                           FILE_ATTRIBUTE_ARCHIVE, "own"));
         }
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\C.lnk 32 own", "\\Flash Disk\\SHORTCUT\\a.lnk 32 own",
      "\\Flash Disk\\SHORTCUT\\b.lnk 32 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d",
      "\\Flash Disk\\SHORTCUT\\e.lnk 32 own"}},
    {"renamed_in_another_case_lists_where_its_new_name_does",
     [](Storage& s) {
         // Only the case of the name changes, yet the entry moves to the front: D (0x44) sorts
         // before b (0x62), while d came after it. The image's own spelling must not be listed
         // beside the new one.
         ok(s.move(u"\\Flash Disk\\SHORTCUT\\d.lnk", u"\\Flash Disk\\SHORTCUT\\D.lnk"));
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\D.lnk 32 image d", "\\Flash Disk\\SHORTCUT\\b.lnk 32 image b"}},
    {"removed_image_file_stays_hidden",
     [](Storage& s) {
         // Removing under another spelling has to hide the image's file from lookup, opening and
         // listing alike, since the file itself is still there in the image.
         ok(s.remove_file(u"\\Flash Disk\\SHORTCUT\\B.LNK"));
         EXPECT_EQ(s.attributes(u"\\Flash Disk\\SHORTCUT\\b.lnk"), INVALID_FILE_ATTRIBUTES);
         EXPECT_EQ(
             s.open(u"\\Flash Disk\\SHORTCUT\\b.lnk", mode(Disposition::open_existing)).error(),
             Error::file_not_found);
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}},
    {"image_file_removed_and_made_anew_holds_only_the_new_bytes",
     [](Storage& s) {
         // The new file has three bytes where the image's had seven, so leftovers would show. Its
         // word is 2 and not 34, because add_file stores the word it is given without adding the
         // archive bit.
         ok(s.remove_file(u"\\Flash Disk\\SHORTCUT\\b.lnk"));
         ok(s.add_file(u"\\Flash Disk\\SHORTCUT\\b.lnk", FILE_ATTRIBUTE_HIDDEN, "new"));
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\b.lnk 2 new", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}},
    {"image_folder_removed_and_made_anew_is_empty",
     [](Storage& s) {
         // The folder has to be emptied first, since remove_directory refuses one with entries.
         // Made again as SUB, it must show the new spelling and must not let the image's inner.txt
         // come back through it.
         ok(s.remove_file(u"\\Flash Disk\\Run\\Run1\\Sub\\inner.txt"));
         ok(s.remove_directory(u"\\Flash Disk\\Run\\Run1\\Sub"));
         ok(s.create_directory(u"\\Flash Disk\\Run\\Run1\\SUB"));
     },
     u"\\Flash Disk\\Run",
     {"\\Flash Disk\\Run\\Run1 16 folder", "\\Flash Disk\\Run\\Run1\\Panel.exe 32 program",
      "\\Flash Disk\\Run\\Run1\\SUB 16 folder"}},
    {"image_folder_with_entries_is_not_removed",
     [](Storage& s) {
         // The entry that blocks the removal exists only in the image; the overlay holds nothing
         // of its own in this folder, so it must look below before it agrees.
         EXPECT_EQ(s.remove_directory(u"\\Flash Disk\\Run\\Run1\\Sub"), Error::folder_not_empty);
     },
     u"\\Flash Disk\\Run\\Run1\\Sub",
     {"\\Flash Disk\\Run\\Run1\\Sub\\inner.txt 32 inner"}},
    {"image_folder_moves_with_everything_in_it",
     [](Storage& s) {
         // The target's parent is made first, because a move does not create folders. The listing
         // then starts at the root, so it shows both that the tree arrived whole and that nothing
         // of it stayed behind.
         ok(s.create_directory(u"\\SD Card"));
         ok(s.move(u"\\Flash Disk\\Run", u"\\SD Card\\Moved"));
         EXPECT_EQ(s.attributes(u"\\Flash Disk\\Run"), INVALID_FILE_ATTRIBUTES);
     },
     u"",
     {"\\Flash Disk 16 folder", "\\Flash Disk\\SHORTCUT 16 folder",
      "\\Flash Disk\\SHORTCUT\\b.lnk 32 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d",
      "\\SD Card 16 folder", "\\SD Card\\Moved 16 folder", "\\SD Card\\Moved\\Run1 16 folder",
      "\\SD Card\\Moved\\Run1\\Panel.exe 32 program", "\\SD Card\\Moved\\Run1\\Sub 16 folder",
      "\\SD Card\\Moved\\Run1\\Sub\\inner.txt 32 inner", "\\Windows 16 folder",
      "\\Windows\\Desktop 16 folder", "\\Windows\\new.tmp 32 new", "\\Windows\\old.txt 32 old"}},
    {"moved_image_folder_changes_inside_and_its_old_place_takes_a_new_one",
     [](Storage& s) {
         // After the move, the paths under Moved have to lead to the image's old place while still
         // taking changes of their own. The new Run must be empty, although the image still has a
         // Run with files at that very path.
         ok(s.move(u"\\Flash Disk\\Run", u"\\Flash Disk\\Moved"));
         ok(s.remove_file(u"\\Flash Disk\\Moved\\Run1\\Panel.exe"));
         ok(s.add_file(u"\\Flash Disk\\Moved\\Run1\\Sub\\added.txt", FILE_ATTRIBUTE_ARCHIVE, "a"));
         ok(s.create_directory(u"\\Flash Disk\\Run"));
     },
     u"\\Flash Disk",
     {"\\Flash Disk\\Moved 16 folder", "\\Flash Disk\\Moved\\Run1 16 folder",
      "\\Flash Disk\\Moved\\Run1\\Sub 16 folder", "\\Flash Disk\\Moved\\Run1\\Sub\\added.txt 32 a",
      "\\Flash Disk\\Moved\\Run1\\Sub\\inner.txt 32 inner", "\\Flash Disk\\Run 16 folder",
      "\\Flash Disk\\SHORTCUT 16 folder", "\\Flash Disk\\SHORTCUT\\b.lnk 32 image b",
      "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}},
    {"written_image_file_keeps_the_bytes_not_written",
     [](Storage& s) {
         // Writing starts at the beginning of the file and covers three of its seven bytes:
         // program becomes PROgram, with the last four still those of the image.
         auto file =
             s.open(u"\\Flash Disk\\Run\\Run1\\Panel.exe", mode(Disposition::open_existing));
         ASSERT_TRUE(file);
         EXPECT_EQ(file->write(bytes_of("PRO")).bytes, 3u);
         EXPECT_EQ(file->close(), Error::none);
     },
     u"\\Flash Disk\\Run\\Run1",
     {"\\Flash Disk\\Run\\Run1\\Panel.exe 32 PROgram", "\\Flash Disk\\Run\\Run1\\Sub 16 folder",
      "\\Flash Disk\\Run\\Run1\\Sub\\inner.txt 32 inner"}},
    {"image_file_emptied_by_its_opening",
     [](Storage& s) {
         // Opening with create_always drops the seven old bytes, so only the five written remain.
         // The file is closed by its destructor at the end of the step, before the folder is
         // listed.
         auto file = s.open(u"\\Flash Disk\\SHORTCUT\\d.lnk", mode(Disposition::create_always));
         ASSERT_TRUE(file);
         EXPECT_EQ(file->write(bytes_of("new d")).bytes, 5u);
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\b.lnk 32 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 new d"}},
    {"image_file_copied_to_the_desktop",
     [](Storage& s) {
         // The last argument tells the copy to fail when the target exists; false lets it replace
         // one.
         ok(s.copy_file(u"\\Flash Disk\\SHORTCUT\\b.lnk", u"\\Windows\\Desktop\\b.lnk", false));
     },
     u"\\Windows\\Desktop",
     {"\\Windows\\Desktop\\b.lnk 32 image b"}},
    {"image_file_copied_onto_another",
     [](Storage& s) {
         // The target exists in the image. It keeps its place and name in the listing and takes
         // the bytes of the source.
         ok(s.copy_file(u"\\Flash Disk\\SHORTCUT\\b.lnk", u"\\Flash Disk\\SHORTCUT\\d.lnk", false));
     },
     u"\\Flash Disk\\SHORTCUT",
     {"\\Flash Disk\\SHORTCUT\\b.lnk 32 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image b"}},
    {"image_file_replaced_by_another",
     [](Storage& s) { ok(s.replace(u"\\Windows\\old.txt", u"\\Windows\\new.tmp")); },
     u"\\Windows",
     {"\\Windows\\Desktop 16 folder", "\\Windows\\old.txt 32 new"}},
    {"image_entries_take_attribute_words",
     [](Storage& s) {
         // 0x21 is 33, archive with read-only. The folder is given 2 alone and reads back as 18,
         // because the folder bit of 16 is kept whatever word is set.
         ok(s.set_attributes(u"\\Flash Disk\\SHORTCUT\\b.lnk", 0x21));
         ok(s.set_attributes(u"\\Flash Disk\\SHORTCUT", FILE_ATTRIBUTE_HIDDEN));
     },
     u"\\Flash Disk",
     {"\\Flash Disk\\Run 16 folder", "\\Flash Disk\\Run\\Run1 16 folder",
      "\\Flash Disk\\Run\\Run1\\Panel.exe 32 program", "\\Flash Disk\\Run\\Run1\\Sub 16 folder",
      "\\Flash Disk\\Run\\Run1\\Sub\\inner.txt 32 inner", "\\Flash Disk\\SHORTCUT 18 folder",
      "\\Flash Disk\\SHORTCUT\\b.lnk 33 image b", "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}},
    // The links lead nowhere inside the image: what is made in their place is the overlay's.
    {"links_to_outside_are_not_followed",
     [](Storage& s) {
         // On the host both paths lead to a real kept.txt, so finding nothing shows that the links
         // are not followed. Making Windows\Out then succeeds as if the name were free, and the
         // copied kept.txt reads old. Had it gone through the link, the outside file would no
         // longer match its snapshot.
         EXPECT_EQ(s.attributes(u"\\Windows\\Out\\kept.txt"), INVALID_FILE_ATTRIBUTES);
         EXPECT_EQ(s.attributes(u"\\Flash Disk\\Up\\kept.txt"), INVALID_FILE_ATTRIBUTES);
         ok(s.create_directory(u"\\Windows\\Out"));
         ok(s.copy_file(u"\\Windows\\old.txt", u"\\Windows\\Out\\kept.txt", false));
         ok(s.add_file(u"\\Flash Disk\\Up\\made.txt", FILE_ATTRIBUTE_ARCHIVE, "made"));
     },
     u"\\Windows\\Out",
     {"\\Windows\\Out\\kept.txt 32 old"}},
};

// The case's name ends the test's name, as in
// Image/OverlayActs.ShowTheChangeAndLeaveTheImage/nothing_done.
INSTANTIATE_TEST_SUITE_P(Image, OverlayActs, testing::ValuesIn(image_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each boot gets a storage of its own on the run's layers, and sees what the boots before wrote.
TEST_F(OverlayOnImage, LayersCarryWhatOneBootWroteToTheNext) {
    // The layers are made once over the image and handed to two storages in turn, so whatever
    // passes from the first to the second passes through them.
    const auto layers = OverlayStorage::make_layers(open_image(root()));
    {
        // The first storage is gone before the second is made, so the second cannot be reading
        // anything out of it.
        OverlayStorage first(layers);
        ok(first.add_file(u"\\Flash Disk\\SHORTCUT\\Vantrel.lnk", FILE_ATTRIBUTE_ARCHIVE, "own"));
        ok(first.remove_file(u"\\Flash Disk\\SHORTCUT\\b.lnk"));
    }
    OverlayStorage second(layers);
    // Both an addition and a removal have to carry over. The capital V sorts before the small d,
    // hence the order of the two lines.
    EXPECT_EQ(listed(second, u"\\Flash Disk\\SHORTCUT"),
              (std::vector<std::string>{"\\Flash Disk\\SHORTCUT\\Vantrel.lnk 32 own",
                                        "\\Flash Disk\\SHORTCUT\\d.lnk 32 image d"}));
    expect_untouched();
}

// One row for opening a program: what is done to the overlay first, the path to open, and the
// error expected, where none means that it opens.
struct ProgramCase {
    const char* name;
    std::function<void(Storage&)> act;
    std::u16string program;
    Error error;
};

void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the image from the fixture and the row from the parameter, as the table of changes above
// does.
class OverlayPrograms : public OverlayOnImage, public testing::WithParamInterface<ProgramCase> {};

// The host starts the image's own bytes and nothing that exists only in the overlay.
TEST_P(OverlayPrograms, StartOnlyWhatTheImageHolds) {
    const ProgramCase& c = GetParam();
    OverlayStorage overlay(open_image(root()));
    c.act(overlay);
    const auto program = overlay.open_program(c.program);
    // The error is compared before the value is tested, which works because a result that
    // succeeded reports Error::none.
    EXPECT_EQ(program.error(), c.error);
    if (program) {
        // Equal inode numbers show that the opened descriptor is the image's own file and not a
        // copy of its bytes. The host path is fixed because the rows that succeed all lead back to
        // Panel.exe, whatever panel path they open.
        struct stat opened {};
        struct stat image {};
        ASSERT_EQ(fstat(program->get(), &opened), 0);
        ASSERT_EQ(stat((root() / "Flash Disk/Run/Run1/Panel.exe").c_str(), &image), 0);
        EXPECT_EQ(opened.st_ino, image.st_ino);
    }
}

// Moving, copying or giving a new attribute word leaves the bytes those of the image, so such a
// file still opens as a program. As soon as bytes have been written or made in the overlay, no
// single host file holds them and the answer is not_supported.
const ProgramCase program_cases[] = {
    {"image_file", [](Storage&) {}, u"\\Flash Disk\\Run\\Run1\\Panel.exe", Error::none},
    {"image_file_moved", [](Storage& s) { ok(s.move(u"\\Flash Disk\\Run", u"\\Run")); },
     u"\\Run\\Run1\\Panel.exe", Error::none},
    {"copy_of_an_image_file",
     [](Storage& s) {
         // The copy is expected to open as the very inode of its source, so copying a file of the
         // image must not turn it into bytes held by the overlay.
         ok(s.copy_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe", u"\\Windows\\tool.exe", false));
     },
     u"\\Windows\\tool.exe", Error::none},
    {"image_file_with_another_word",
     [](Storage& s) { ok(s.set_attributes(u"\\Flash Disk\\Run\\Run1\\Panel.exe", 0x21)); },
     u"\\Flash Disk\\Run\\Run1\\Panel.exe", Error::none},
    {"image_file_written",
     [](Storage& s) {
         // Two bytes written are enough: the file is now partly the overlay's and partly the
         // image's.
         auto file =
             s.open(u"\\Flash Disk\\Run\\Run1\\Panel.exe", mode(Disposition::open_existing));
         ASSERT_TRUE(file);
         EXPECT_EQ(file->write(bytes_of("#!")).bytes, 2u);
     },
     u"\\Flash Disk\\Run\\Run1\\Panel.exe", Error::not_supported},
    {"file_of_the_overlays_own",
     [](Storage& s) { ok(s.add_file(u"\\Windows\\made.exe", FILE_ATTRIBUTE_ARCHIVE, "#!")); },
     u"\\Windows\\made.exe", Error::not_supported},
    {"folder", [](Storage&) {}, u"\\Flash Disk\\Run", Error::access_denied},
};

INSTANTIATE_TEST_SUITE_P(Programs, OverlayPrograms, testing::ValuesIn(program_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Past its capacity the overlay is a full disk: the write stops there, what it held stays
// readable, and room freed takes writes again.
TEST_F(OverlayOnImage, WritesPastTheCapacityFailAsOnAFullDisk) {
    // The capacity is 1 MiB and a chunk is 64 KiB, so sixteen chunks would fill it even if nothing
    // else counted towards it.
    constexpr std::size_t capacity = 1 << 20;
    OverlayStorage overlay(open_image(root()), OverlaySettings{.capacity = capacity, .now = {}});
    const std::string chunk(64 * 1024, 'x');
    std::uint64_t written = 0;
    Error stopped = Error::none;
    {
        auto file = overlay.open(u"\\Windows\\big.bin", mode(Disposition::create_new));
        ASSERT_TRUE(file);
        // The bound of 64 chunks, 4 MiB or four times the capacity, ends the loop even if the disk
        // never reports itself full.
        for (int i = 0; i < 64 && stopped == Error::none; ++i) {
            const auto done = file->write(bytes_of(chunk));
            // Bytes are added before the error is looked at, because the write that fails may
            // still have stored part of its chunk. The size and the contents are compared with
            // this sum afterwards.
            written += done.bytes;
            stopped = done.error;
        }
    }
    EXPECT_EQ(stopped, Error::disk_full);
    EXPECT_GT(written, 0u);
    EXPECT_LE(overlay.held(), capacity);
    const auto entry = overlay.entry(u"\\Windows\\big.bin");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size, written);
    EXPECT_EQ(text_of(overlay.read_file(u"\\Windows\\big.bin")), std::string(written, 'x'));

    // Removing the file has to give its room back: a further 64 KiB is written in full where the
    // last write had just been refused.
    ok(overlay.remove_file(u"\\Windows\\big.bin"));
    ok(overlay.add_file(u"\\Windows\\after.bin", FILE_ATTRIBUTE_ARCHIVE, chunk));
    EXPECT_EQ(text_of(overlay.read_file(u"\\Windows\\after.bin")), chunk);
    expect_untouched();
}

// What a process holds at most, as the kernel counts it: VmSize or VmHWM, in bytes.
std::size_t process_memory(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line reads like VmHWM, a colon, blanks, 1234 and kB. The colon keeps a longer field
        // name from matching, stoull skips the blanks and stops at the unit, and the shift turns
        // 1234 kB into 1263616 bytes. A field not found gives 0.
        if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1)) << 10;
    }
    return 0;
}

// Runs the check in a child of its own process group whose address space may grow by cap at most
// (under AddressSanitizer, whose shadow alone passes any such cap, its resident memory instead).
// The child's status: 0 when every check held.
int run_capped(std::size_t cap, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        // Both the child and the parent set the group, since either may run first after the fork.
        // The kill below addresses the whole group, which must exist by then.
        setpgid(0, 0);
        const std::size_t resident = process_memory("VmHWM");
        if (!testing_support::address_sanitizer) {
            // The limit is what the process already maps plus the cap. It is set in the child, so
            // the parent and the tests after this one keep their own limits.
            const rlim_t limit = process_memory("VmSize") + cap;
            const rlimit address_space{limit, limit};
            setrlimit(RLIMIT_AS, &address_space);
        }
        bool held = false;
        try {
            held = check();
        } catch (...) {
            // An allocation beyond the limit arrives here as an exception. _exit ends the child at
            // once, without running the exit handlers or flushing the buffers it inherited from
            // the test program.
            _exit(3);
        }
        // The peak is looked at before the outcome of the check, so a run that used too much
        // memory returns 2 even when its bytes were right.
        if (process_memory("VmHWM") > resident + cap) _exit(2);
        _exit(held ? 0 : 1);
    }
    setpgid(child, child);
    int status = 0;
    // Bounded: a child still running after a minute is ended with its group.
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        // 6000 waits of 10 ms make the minute. A negative process number sends the signal to the
        // group, and the second waitpid collects the ended child.
        if (waited == 6000) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An ended child gives its exit code, and one killed by a signal gives 128 plus the signal, so
    // signal 9 comes back as 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file of gigabytes in the image, copied as the launcher copies every shortcut to the desktop
// and written at its start, costs the overlay a page: its bytes are read from the image.
TEST_F(OverlayOnImage, ALargeImageFileCopiedAndWrittenHoldsOnlyWhatWasWritten) {
    constexpr std::uint64_t size = std::uint64_t{3} << 29;  // 1.5 GiB
    // 256 MiB is well below the 1.5 GiB of the file, so holding even one copy in memory breaks the
    // limit.
    constexpr std::size_t cap = std::size_t{256} << 20;
    const fs::path big = root() / "Flash Disk/SHORTCUT/big.lnk";
    std::ofstream(big, std::ios::binary) << "start";
    // Resizing leaves a hole between the first five bytes and the last three, so the file has its
    // full length but takes hardly any disk space. Appending "end" brings it to exactly size.
    fs::resize_file(big, size - 3);
    std::ofstream(big, std::ios::binary | std::ios::app) << "end";
    struct stat status {};
    ASSERT_EQ(stat(big.c_str(), &status), 0);
    // st_blocks counts units of 512 bytes. If more than the cap is really allocated, the hole was
    // filled in and the test would write gigabytes for nothing.
    if (static_cast<std::uint64_t>(status.st_blocks) * 512 > cap) {
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";
    }

    // Runs in the child, so failures are returned as false instead of being left to expectations.
    const int result = run_capped(cap, [this] {
        auto image = open_image(root());
        if (!image) return false;
        OverlayStorage overlay(std::move(image));
        bool held = true;
        // Three copies stand for 4.5 GiB of contents. After a failed copy the others are skipped,
        // as held is tested first.
        for (const char16_t* copy : {u"\\Windows\\Desktop\\big.lnk", u"\\Windows\\Desktop\\b2.lnk",
                                     u"\\Windows\\Desktop\\b3.lnk"}) {
            held = held && overlay.copy_file(u"\\Flash Disk\\SHORTCUT\\big.lnk", copy, false) ==
                               Error::none;
        }
        auto file = overlay.open(u"\\Windows\\Desktop\\big.lnk", mode(Disposition::open_existing));
        if (!held || !file || file->write(bytes_of("START")).bytes != 5) return false;
        // This opening shares nothing, so the reader below would be refused while it is still
        // open.
        file->close();
        auto reader = overlay.open(u"\\Windows\\Desktop\\big.lnk",
                                   mode(Disposition::open_existing, {.read = true}));
        if (!reader) return false;
        // Reading goes through one buffer of 1 MiB, which keeps the check itself far below the
        // cap.
        std::vector<std::byte> chunk(1 << 20);
        std::string start;
        std::string end;
        std::uint64_t total = 0;
        for (;;) {
            const auto done = reader->read(chunk);
            if (done.error != Error::none) return false;
            if (done.bytes == 0) break;
            const std::string_view part(reinterpret_cast<const char*>(chunk.data()), done.bytes);
            if (total == 0) start = part.substr(0, 7);
            // Keeps the last three bytes seen so far. A piece shorter than three is joined to the
            // previous end: "xen" and "d" make "xend", and from position 3 + 1 - 3 = 1 that leaves
            // "end".
            end = part.size() >= 3 ? std::string(part.substr(part.size() - 3))
                                   : (end + std::string(part)).substr(end.size() + part.size() - 3);
            total += done.bytes;
        }
        // Seven bytes are compared so that the two zeros of the hole right after START are checked
        // too; the explicit length is needed because a plain literal would stop at the first zero.
        // The overlay itself may hold less than 1 MiB after all this.
        return total == size && start == std::string("START\0\0", 7) && end == "end" &&
               overlay.held() < (1u << 20);
    });

    EXPECT_EQ(result, 0) << "1: wrong bytes, 2: resident memory past the cap, other: ended";
}

}  // namespace
