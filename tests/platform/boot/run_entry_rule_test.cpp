// The check's reading of a launch folder against what the launcher does with the same folder.
#include "platform/boot/launcher_boot.h"
#include "platform/boot/run_entry_rule.h"
#include "platform/panel/panel.h"
#include "platform/shell/shell.h"
#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::boot::PassOver;

// One entry of a launch folder and the verdict expected for it. is_folder chooses between
// add_folder and add_file; the attributes are passed on either way.
struct RunEntryCase {
    const char* label;
    std::u16string folder;  // with its trailing backslash
    std::u16string name;
    DWORD attributes;
    bool is_folder;
    PassOver expected;
};

// This folder is 21 characters long with its last backslash and the card's is 18, so the longest
// accepted name differs between them by 3.
const std::u16string flash = u"\\Flash Disk\\Run\\Run1\\";
const std::u16string card = u"\\SD Card\\Run\\Run1\\";

// The length includes .exe, so 78 gives 74 letters and the ending. It must be at least 4, or the
// unsigned subtraction wraps round.
std::u16string name_of_length(std::size_t length) {
    return std::u16string(length - 4, u'p') + u".exe";
}

class RunEntryRule : public testing::TestWithParam<RunEntryCase> {};

// Two checks must both hold: the verdict equals the one in the table, and the launcher starts the
// entry exactly when the verdict is to pass over nothing. A rule changed on one side alone fails
// the second check.
TEST_P(RunEntryRule, AgreesWithTheLauncher) {
    const RunEntryCase& c = GetParam();
    auto panel = platform::Panel::in_memory();
    auto& storage = panel->storage();
    ASSERT_EQ(storage.add_file(u"\\Windows\\explorer.exe"), platform::storage::Error::none);
    const std::u16string path = c.folder + c.name;
    if (c.is_folder) {
        ASSERT_EQ(storage.add_folder(path, c.attributes), platform::storage::Error::none);
    } else {
        ASSERT_EQ(storage.add_file(path, c.attributes), platform::storage::Error::none);
    }
    const auto entries = storage.search(c.folder + u"*.*");
    ASSERT_TRUE(entries.ok());
    // The folder must list the added entry and nothing else, so that front() is the one being
    // judged.
    ASSERT_EQ(entries->size(), 1u);
    const PassOver verdict = platform::boot::judge_run_entry(entries->front(), c.folder);
    EXPECT_EQ(verdict, c.expected);

    platform::boot::boot_launcher(*panel, u"");
    // back() on an empty list is undefined, so the boot must have made at least one request even
    // when the entry is passed over.
    ASSERT_FALSE(panel->shell().requests().empty());
    // The last request decides, compared by its full path.
    const bool started = *panel->shell().requests().back().file == path;
    EXPECT_EQ(started, verdict == PassOver::none) << "the launcher and the check disagree";
}

// Only the archive bit by itself is accepted: 0x21, 0x22 and 0x24 add read-only, hidden and system
// to it, and normal or no bit at all fail too. Panel.EXE and runexe pass, so the ending is the
// three letters in either case, without a dot. The longest path is 99 characters: 21 + 78 on flash
// and 18 + 81 on the card, while one more makes 100 and is too long.
INSTANTIATE_TEST_SUITE_P(
    LaunchFolders, RunEntryRule,
    testing::Values(RunEntryCase{"archive_only", flash, u"Panel.EXE", FILE_ATTRIBUTE_ARCHIVE, false,
                                 PassOver::none},
                    RunEntryCase{"read_only", flash, u"app.exe", 0x21, false, PassOver::attributes},
                    RunEntryCase{"hidden", flash, u"app.exe", 0x22, false, PassOver::attributes},
                    RunEntryCase{"system", flash, u"app.exe", 0x24, false, PassOver::attributes},
                    RunEntryCase{"normal", flash, u"app.exe", FILE_ATTRIBUTE_NORMAL, false,
                                 PassOver::attributes},
                    RunEntryCase{"no_bit", flash, u"app.exe", 0, false, PassOver::attributes},
                    RunEntryCase{"folder", flash, u"tools.exe", FILE_ATTRIBUTE_DIRECTORY, true,
                                 PassOver::attributes},
                    RunEntryCase{"backup", flash, u"Panel.exe.bak", FILE_ATTRIBUTE_ARCHIVE, false,
                                 PassOver::name_ending},
                    RunEntryCase{"no_dot", flash, u"runexe", FILE_ATTRIBUTE_ARCHIVE, false,
                                 PassOver::none},
                    RunEntryCase{"short", flash, u"ab", FILE_ATTRIBUTE_ARCHIVE, false,
                                 PassOver::name_too_short},
                    RunEntryCase{"flash_longest", flash, name_of_length(78), FILE_ATTRIBUTE_ARCHIVE,
                                 false, PassOver::none},
                    RunEntryCase{"flash_too_long", flash, name_of_length(79),
                                 FILE_ATTRIBUTE_ARCHIVE, false, PassOver::path_too_long},
                    RunEntryCase{"card_longest", card, name_of_length(81), FILE_ATTRIBUTE_ARCHIVE,
                                 false, PassOver::none},
                    RunEntryCase{"card_too_long", card, name_of_length(82), FILE_ATTRIBUTE_ARCHIVE,
                                 false, PassOver::path_too_long}),
    [](const testing::TestParamInfo<RunEntryCase>& info) { return std::string(info.param.label); });

}  // namespace
