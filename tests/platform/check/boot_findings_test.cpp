// The findings of one automatic boot, on panels laid out in memory: each defect found, with the
// line of remedy where there is one.
#include "clean_image.h"
#include "platform/boot/after_launch.h"
#include "platform/boot/launcher_boot.h"
#include "platform/check/boot_findings.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/storage/storage.h"
#include "platform/user/window_manager.h"

#include <gtest/gtest.h>

#include <fileapi.h>

#include <functional>
#include <string>

namespace {

namespace check = platform::check;
using platform::storage::Storage;

using check_testing::shortcut;

// A panel with nothing wrong: a program, the shell, a shortcut to the program, a desktop.
void lay_out_clean(Storage& storage) {
    // The ASSERT macros return from the function they stand in, so a failed step here ends this
    // layout alone; that is also why the helper returns void.
    ASSERT_EQ(storage.add_file(u"\\Windows\\explorer.exe"), platform::storage::Error::none);
    ASSERT_EQ(storage.add_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe"),
              platform::storage::Error::none);
    ASSERT_EQ(storage.add_file(u"\\Flash Disk\\SHORTCUT\\Panel.lnk", FILE_ATTRIBUTE_ARCHIVE,
                               shortcut("\"\\Flash Disk\\Run\\Run1\\Panel.exe\"")),
              platform::storage::Error::none);
    ASSERT_EQ(storage.add_folder(u"\\Windows\\Desktop"), platform::storage::Error::none);
}

// One way to spoil the clean panel, with the code, path and message parts of the finding that must
// follow from it.
struct FindingCase {
    const char* name;
    std::function<void(Storage&)> spoil;  // on a clean panel
    const char* code;
    const char* path;
    // Each part is looked for by itself, so a case does not fix the order of the parts or the
    // words between them.
    std::vector<std::string> says;  // parts of its message
};

// Names a case in test listings instead of dumping its bytes.
void PrintTo(const FindingCase& c, std::ostream* out) {
    *out << c.name;
}

class BootFinding : public testing::TestWithParam<FindingCase> {};

// Lays out the clean panel, spoils it, surveys it, boots it, and then has the findings explained
// from both the survey and the boot's trace.
TEST_P(BootFinding, IsFoundWithWhatToDo) {
    const FindingCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    // The files live in memory. The root shows up in the remedies, where it is joined to the panel
    // path with the backslashes turned: \Flash Disk\SHORTCUT\Tool.lnk becomes /images/line-3/Flash
    // Disk/SHORTCUT/Tool.lnk.
    profile.root = "/images/line-3";
    const auto panel = platform::Panel::in_memory(profile);
    Storage& storage = panel->storage();
    lay_out_clean(storage);
    c.spoil(storage);
    const check::OwnShortcut& own = check::own_shortcut_for(profile);
    // Taken after the spoiling and before the boot, so it holds the panel as the boot found it.
    const check::BootSurvey survey = check::survey_before_boot(storage, own);
    platform::boot::boot_launcher(*panel, u"");

    check::PanelReport report;
    check::explain_boot(storage, profile, own, survey, panel->trace().events(), report);

    // Points into the report's own list, so the report must stay unchanged while it is used. With
    // several findings of one code, the last one is kept.
    const check::Finding* found = nullptr;
    for (const check::Finding& finding : report.findings)
        if (finding.code == c.code) found = &finding;
    // Gathers what was found instead, so that a missing code can be understood from the failure
    // message.
    std::string all;
    for (const check::Finding& finding : report.findings)
        all += finding.code + " " + finding.path.value_or("") + ": " + finding.message + "\n";
    // An ASSERT rather than an EXPECT, because the lines below go through the pointer.
    ASSERT_NE(found, nullptr) << all;
    EXPECT_EQ(found->level, check::Level::warning);
    EXPECT_EQ(found->path.value_or(""), c.path);
    for (const std::string& part : c.says)
        EXPECT_NE(found->message.find(part), std::string::npos) << found->message;
}

void add_program(Storage& storage, std::u16string_view path) {
    ASSERT_EQ(storage.add_file(path), platform::storage::Error::none);
}

const FindingCase finding_cases[] = {
    {"two_programs_on_the_flash_disk",
     [](Storage& storage) { add_program(storage, u"\\Flash Disk\\Run\\Run1\\Other.exe"); },
     "several_programs",
     "\\Flash Disk\\Run\\Run1",
     {"\"Other.exe\"", "\"Panel.exe\"", "directory order"}},
    {"three_programs_on_the_card",
     [](Storage& storage) {
         // Takes the clean panel's one program off the flash disk, as the finding is expected on
         // the card.
         ASSERT_EQ(storage.remove_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe"),
                   platform::storage::Error::none);
         add_program(storage, u"\\SD Card\\Run\\Run1\\b.exe");
         add_program(storage, u"\\SD Card\\Run\\Run1\\a.exe");
         add_program(storage, u"\\SD Card\\Run\\Run1\\c.exe");
         // A fourth file that is no program: the message must still speak of 3 programs.
         ASSERT_EQ(storage.add_file(u"\\SD Card\\Run\\Run1\\notes.txt"),
                   platform::storage::Error::none);
     },
     "several_programs",
     "\\SD Card\\Run\\Run1",
     {"3 programs", "\"a.exe\"", "\"b.exe\"", "\"c.exe\""}},
    {"read_only_shortcut_on_a_fresh_image",
     [](Storage& storage) {
         // The archive attribute is already set here, so the remedy expected is -r alone.
         ASSERT_EQ(storage.add_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk",
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY,
                                    shortcut("\"\\Flash Disk\\Run\\Run1\\Panel.exe\"")),
                   platform::storage::Error::none);
     },
     "shortcut_read_only",
     "\\Flash Disk\\SHORTCUT\\Tool.lnk",
     {"remedy: vantrel attrib -r \"/images/line-3/Flash Disk/SHORTCUT/Tool.lnk\""}},
    {"hidden_program_before_another",
     [](Storage& storage) {
         // Panel.exe is removed and added again further down, so that Old.exe is added ahead of
         // it.
         ASSERT_EQ(storage.remove_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe"),
                   platform::storage::Error::none);
         // Hidden and read-only but without the archive attribute, hence a remedy of three parts:
         // -r -h +a.
         ASSERT_EQ(storage.add_file(u"\\Flash Disk\\Run\\Run1\\Old.exe",
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                   platform::storage::Error::none);
         add_program(storage, u"\\Flash Disk\\Run\\Run1\\Panel.exe");
     },
     "run_entry_attributes",
     "\\Flash Disk\\Run\\Run1\\Old.exe",
     {"remedy: vantrel attrib -r -h +a \"/images/line-3/Flash Disk/Run/Run1/Old.exe\""}},
    {"read_only_copy_in_the_way",
     [](Storage& storage) {
         // The finding's path names the shortcut that could not be copied, while its remedy names
         // this file, the one in the copy's way.
         ASSERT_EQ(storage.add_file(u"\\Windows\\Desktop\\Panel.lnk",
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, "old"),
                   platform::storage::Error::none);
     },
     "shortcut_not_copied",
     "\\Flash Disk\\SHORTCUT\\Panel.lnk",
     {"remedy: vantrel attrib -r \"/images/line-3/Windows/Desktop/Panel.lnk\""}},
};

INSTANTIATE_TEST_SUITE_P(Boots, BootFinding, testing::ValuesIn(finding_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class NoInput : public platform::input::InputSource {
public:
    // Reports at once that there is no event, and leaves the caller's event untouched.
    bool next(platform::input::InputEvent&) override { return false; }
};

// A check that takes the panel's picture lets what the launcher started take the screen: with
// no program to launch, the desktop, which searches its own folder for shortcuts as well. The
// shortcuts judged are still the shortcut folder's, not their copies on the desktop.
TEST(BootFindingWithThePicture, JudgesTheShortcutFolderNotTheDesktopsCopies) {
    platform::Profile profile = platform::default_profile();
    profile.root = "/images/line-3";
    const auto panel = platform::Panel::in_memory(profile);
    Storage& storage = panel->storage();
    lay_out_clean(storage);
    ASSERT_EQ(storage.remove_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe"),
              platform::storage::Error::none);
    // The one read-only shortcut of the panel. Were copies on the desktop judged too, the list
    // compared at the end could hold a second path.
    ASSERT_EQ(storage.add_file(u"\\Flash Disk\\SHORTCUT\\Tool.lnk",
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY,
                               shortcut("\"\\Flash Disk\\Run\\Run1\\Panel.exe\"")),
              platform::storage::Error::none);
    const check::OwnShortcut& own = check::own_shortcut_for(profile);
    const check::BootSurvey survey = check::survey_before_boot(storage, own);
    NoInput no_input;
    // The panel is given the address of a local object. That object is declared after the panel
    // and so is destroyed before it, which is why the source is set back to null below.
    panel->windows().set_input_source(&no_input);
    platform::boot::boot_launcher(*panel, u"");
    {
        // The braces end the scope as soon as the desktop has had its first frame, before the
        // trace is read.
        platform::PanelScope scope(*panel);
        platform::boot::go_on_after_launch(*panel, platform::desktop::GoingOn::first_frame);
    }
    panel->windows().set_input_source(nullptr);
    // Makes sure the desktop did run. Without it the comparison at the end could hold without the
    // desktop having searched its folder at all.
    bool desktop_shown = false;
    for (const auto& event : panel->trace().events())
        desktop_shown = desktop_shown || event.value("event", "") == "desktop";
    ASSERT_TRUE(desktop_shown) << "the desktop takes the screen";

    check::PanelReport report;
    check::explain_boot(storage, profile, own, survey, panel->trace().events(), report);

    std::vector<std::string> read_only;
    for (const check::Finding& finding : report.findings)
        if (finding.code == "shortcut_read_only") read_only.push_back(finding.path.value_or(""));
    // Comparing the whole list checks both that the shortcut is found and that it is found once,
    // with no other path beside it.
    EXPECT_EQ(read_only, (std::vector<std::string>{"\\Flash Disk\\SHORTCUT\\Tool.lnk"}));
}

}  // namespace
