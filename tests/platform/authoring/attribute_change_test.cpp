// vantrel attrib's words: the letters it takes, the word it shows for a host file, and the word
// it stores, which the panel's host storage then reads as the same attributes.
#include "platform/authoring/attribute_change.h"
#include "platform/storage/host/host_storage.h"
#include "support/host_panel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::authoring::add_letter;
using platform::authoring::attribute_letters;
using platform::authoring::AttributeChange;
using platform::authoring::change_host_word;
using platform::authoring::read_host_word;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

AttributeChange change_of(const std::vector<std::string>& letters) {
    AttributeChange change;
    for (const std::string& letter : letters) EXPECT_TRUE(add_letter(letter, change)) << letter;
    return change;
}

TEST(AttributeLetters, AreNoneButASignAndOneOfRHSA) {
    for (const char* argument : {"+x", "r", "+", "++", "+rr", "--", "+d", "-D"}) {
        AttributeChange change;
        EXPECT_FALSE(add_letter(argument, change)) << argument;
        EXPECT_TRUE(change.empty()) << argument;
    }
}

struct ShownCase {
    DWORD word;
    const char* letters;
};

class AttributeLettersShownTest : public testing::TestWithParam<ShownCase> {};

TEST_P(AttributeLettersShownTest, StandInTheirPlaces) {
    EXPECT_EQ(attribute_letters(GetParam().word), GetParam().letters);
}

INSTANTIATE_TEST_SUITE_P(Words, AttributeLettersShownTest,
                         testing::Values(ShownCase{0x20, "---A-"}, ShownCase{0x21, "R--A-"},
                                         ShownCase{0x10, "----D"}, ShownCase{0x27, "RHSA-"},
                                         ShownCase{0x80, "-----"}, ShownCase{0x16, "-HS-D"}));

// A change made on a host file or folder, and what the panel then sees.
struct HostCase {
    const char* name;
    bool folder;
    bool read_only_mode;  // its owner may not write it, before the change
    std::vector<std::string> letters;
    DWORD word;  // shown by attrib and reported by the panel's storage afterwards
};

class HostWordTest : public testing::TestWithParam<HostCase> {
protected:
    testing_support::HostPanel panel;
};

TEST_P(HostWordTest, IsStoredAsThePanelReadsIt) {
    const HostCase& c = GetParam();
    const fs::path entry = panel.root() / "Entry";
    if (c.folder) {
        fs::create_directory(entry);
    } else {
        panel.add_file("Entry");
        if (c.read_only_mode) fs::permissions(entry, fs::perms::owner_read);
    }

    const auto changed = change_host_word(entry, change_of(c.letters));

    ASSERT_TRUE(changed.ok()) << changed.error();
    const auto shown = read_host_word(entry);
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(shown->word, c.word);
    EXPECT_EQ(shown->made_up_because, "");
    auto storage = platform::storage::HostStorage::open(panel.root());
    ASSERT_TRUE(storage.ok()) << storage.error();
    EXPECT_EQ((*storage)->attributes(u"\\Entry"), c.word);
    if (!c.folder) {
        const bool writable =
            (fs::status(entry).permissions() & fs::perms::owner_write) != fs::perms::none;
        EXPECT_EQ(writable, (c.word & FILE_ATTRIBUTE_READONLY) == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HostWordTest,
    testing::Values(HostCase{"ReadOnly", false, false, {"+r"}, 0x21},
                    HostCase{"HiddenNotArchive", false, false, {"+h", "-a"}, 0x02},
                    HostCase{"UpperCaseLetters", false, false, {"+S", "+H"}, 0x26},
                    HostCase{"WritableAgain", false, true, {"-r"}, 0x20},
                    HostCase{"KeptReadOnly", false, true, {"+s"}, 0x25},
                    HostCase{"HiddenFolder", true, false, {"+h"}, 0x12},
                    HostCase{"ArchivedFolder", true, false, {"+a"}, 0x30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostWord, TheWordThePanelStoredIsShown) {
    testing_support::HostPanel panel;
    panel.add_file("Panel.exe");
    auto storage = platform::storage::HostStorage::open(panel.root());
    ASSERT_TRUE(storage.ok()) << storage.error();
    ASSERT_EQ((*storage)->set_attributes(u"\\Panel.exe", 0x07), platform::storage::Error::none);

    const auto shown = read_host_word(panel.root() / "Panel.exe");

    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(shown->word, 0x07u);
    EXPECT_EQ(shown->made_up_because, "");
}

struct MadeUpCase {
    const char* name;
    std::string stored;  // the attribute's bytes; empty for none
    bool read_only_mode;
    DWORD word;
    const char* because;
};

class MadeUpWordTest : public testing::TestWithParam<MadeUpCase> {};

TEST_P(MadeUpWordTest, IsThePanelsAndSaysWhy) {
    const MadeUpCase& c = GetParam();
    testing_support::HostPanel panel;
    panel.add_file("Panel.exe");
    const fs::path file = panel.root() / "Panel.exe";
    if (!c.stored.empty()) {
        ASSERT_EQ(setxattr(file.c_str(), "user.ce.attributes", c.stored.data(), c.stored.size(), 0),
                  0);
    }
    if (c.read_only_mode) fs::permissions(file, fs::perms::owner_read);

    const auto shown = read_host_word(file);

    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(shown->word, c.word);
    EXPECT_EQ(shown->made_up_because, c.because);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MadeUpWordTest,
    testing::Values(
        MadeUpCase{"NoneStored", "", false, 0x20, "no word is stored"},
        MadeUpCase{"NoneStoredReadOnly", "", true, 0x21, "no word is stored"},
        // What setfattr -v 0x21 stores: one byte.
        MadeUpCase{"OneByte", "\x21", false, 0x20, "user.ce.attributes holds 1 byte, not 4"},
        MadeUpCase{"Text", "0x00000021", false, 0x20, "user.ce.attributes holds 10 bytes, not 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostWord, ALinkIsNeitherFollowedNorChanged) {
    testing_support::HostPanel panel;
    panel.add_file("Panel.exe");
    const fs::path link = panel.root() / "Link.exe";
    fs::create_symlink("Panel.exe", link);

    const auto shown = read_host_word(link);
    const auto changed = change_host_word(link, change_of({"+r"}));

    ASSERT_FALSE(shown.ok());
    EXPECT_NE(shown.error().find("a symbolic link, which attrib does not follow"),
              std::string::npos)
        << shown.error();
    ASSERT_FALSE(changed.ok());
    const auto target = read_host_word(panel.root() / "Panel.exe");
    ASSERT_TRUE(target.ok());
    EXPECT_EQ(target->word, 0x20u);
    EXPECT_EQ(target->made_up_because, "no word is stored");
}

TEST(HostWord, APipeIsRefused) {
    testing_support::HostPanel panel;
    const fs::path pipe = panel.root() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    const auto shown = read_host_word(pipe);

    ASSERT_FALSE(shown.ok());
    EXPECT_NE(shown.error().find("neither a file nor a folder"), std::string::npos)
        << shown.error();
}

}  // namespace
