// The framework's file dialog as the launcher uses it: a '|'-separated filter, its parent as the
// owner, DoModal's answer and the parts of the path chosen.
#include <afxdlgs.h>

#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_testing.h"
#include "support/faults.h"
#include "support/open_dialog_input.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using user_test::Step;

// Each test gets a fresh panel with two files in one folder and an 800 by 480 popup as owner. The
// dialog takes its owner from a CWnd, so the bare handle is lent to parent.
class FileDialog : public ::testing::Test {
protected:
    FileDialog() {
        user_test::register_test_classes();
        panel.storage().add_file(u"\\Flash Disk\\Run\\app.exe");
        panel.storage().add_file(u"\\Flash Disk\\Run\\notes.txt");
        owner = user_test::create_top_level(0, 0, 800, 480, WS_POPUP | WS_VISIBLE);
        parent.m_hWnd = owner;
    }
    // A CWnd that still holds a handle when it is destroyed destroys that window too. Clearing the
    // handle first ends the loan; the members go after this body has run.
    ~FileDialog() override { parent.m_hWnd = NULL; }

    // Makes one Character step for each UTF-16 unit, in order. No closing key is added, so a
    // caller can put a check between the text and the Return.
    static std::vector<Step> typed(std::u16string_view text) {
        std::vector<Step> steps;
        for (char16_t unit : text) steps.push_back(platform::input::Character{unit});
        return steps;
    }

    testing_support::PanelTest panel;
    HWND owner = nullptr;
    CWnd parent;
};

bool owner_was_disabled = false;

// Runs as a step while the dialog is the active window. GetParent of an owned popup gives its
// owner, so this reads the owner's state from inside the modal loop.
void note_owner() {
    owner_was_disabled = !IsWindowEnabled(GetParent(GetActiveWindow()));
}

TEST_F(FileDialog, TheLaunchersCallGivesThePathChosen) {
    std::vector<Step> steps = typed(u"\\Flash Disk\\Run\\app.exe");
    // The check stands before the Return, since after it the dialog has closed and the owner is
    // enabled again.
    steps.push_back(user_test::Check{note_owner});
    steps.push_back(user_test::key(VK_RETURN));
    user_test::ScriptedInput input(std::move(steps));
    owner_was_disabled = false;
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    _T("Executable Files (*.exe)|*.exe||"), &parent);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(owner_was_disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(dlg.GetPathName(), CString(u"\\Flash Disk\\Run\\app.exe"));
    EXPECT_EQ(dlg.GetFileName(), CString(u"app.exe"));
    EXPECT_EQ(dlg.GetFileExt(), CString(u"exe"));
    EXPECT_EQ(dlg.GetFileTitle(), CString(u"app"));
    EXPECT_EQ(dlg.m_ofn.hwndOwner, owner);
}

// As the launcher asks: a pattern for the file name and one filter.
TEST_F(FileDialog, APatternAsFileNameAndTheLaunchersFilterPickByTaps) {
    CFileDialog dlg(TRUE, _T("exe"), _T("*.exe"), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    _T("Executable Files (*.exe)|*.exe||"), &parent);
    using namespace open_dialog_test;
    // The rows are copied out while the dialog is open and compared after it. The root lists one
    // folder and no ".." row.
    std::vector<std::u16string> first_rows;
    DialogInput input({Inspect{[&first_rows] {
                           first_rows = row_names();
                           EXPECT_EQ(field_text(), u"*.exe");
                       }},
                       TapRow{u"Flash Disk"}, TapRow{u"Run"}, TapRow{u"app.exe"},
                       Press{VK_RETURN}});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(first_rows, (std::vector<std::u16string>{u"Flash Disk"}));
    EXPECT_EQ(dlg.GetPathName(), CString(u"\\Flash Disk\\Run\\app.exe"));
}

// The filter is converted inside its own buffer, which ends right after the pattern: without
// the closing "||" the dialog reads past it, and the program ends there.
TEST_F(FileDialog, AFilterWithoutItsClosingBarsIsReadPastItsEnd) {
    // Thirty characters: 24 of name, the bar and 5 of pattern. With the terminator that makes the
    // 31 of the message below.
    const std::u16string filter = u"Executable Files (*.exe)|*.exe";
    CFileDialog dlg(TRUE, _T("exe"), _T("*.exe"), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    filter.c_str(), &parent);
    // The length is given on both sides because the bar at index 24 has become a NUL, where a view
    // built from the pointer alone would stop.
    const std::u16string_view converted(dlg.m_ofn.lpstrFilter, filter.size());
    EXPECT_EQ(converted, std::u16string_view(u"Executable Files (*.exe)\0*.exe", filter.size()));

    const std::size_t windows_before = panel.events("window").size();
    const std::optional<platform::Fault> fault =
        testing_support::fault_of([&dlg] { dlg.DoModal(); });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, platform::FaultKind::read_past_end);
    EXPECT_EQ(fault->detail,
              "the file dialog's filter \"Executable Files (*.exe)|*.exe|\" ends without the "
              "empty text that closes it, so it was read past the end of its buffer of 31 "
              "characters");
    EXPECT_EQ(panel.events("window").size(), windows_before);  // it never opened
}

TEST_F(FileDialog, TheFilterTurnsIntoTextsSeparatedByNuls) {
    CFileDialog dlg(TRUE, _T("exe"), _T("app.exe"), OFN_FILEMUSTEXIST,
                    _T("Programs (*.exe)|*.exe|Notes|*.txt||"));
    const std::u16string_view first(dlg.m_ofn.lpstrFilter);
    EXPECT_EQ(first, u"Programs (*.exe)");
    // "Programs (*.exe)" is 16 long, so the next text starts at 17. The later steps of 6 are five
    // characters and their NUL.
    const LPCWSTR second = dlg.m_ofn.lpstrFilter + first.size() + 1;
    EXPECT_EQ(std::u16string_view(second), u"*.exe");
    const LPCWSTR third = second + 6;
    EXPECT_EQ(std::u16string_view(third), u"Notes");
    const LPCWSTR fourth = third + 6;
    EXPECT_EQ(std::u16string_view(fourth), u"*.txt");
    // Index 5 ends "*.txt"; the NUL at 6 is the empty text that closes the list.
    EXPECT_EQ(fourth[6], u'\0');
    EXPECT_EQ(std::u16string_view(dlg.m_ofn.lpstrFile), u"app.exe");
    EXPECT_EQ(std::u16string_view(dlg.m_ofn.lpstrDefExt), u"exe");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 1u);
    EXPECT_EQ(dlg.m_ofn.lStructSize, sizeof(OPENFILENAMEW));
}

TEST_F(FileDialog, EscapeGivesCancelAndLeavesThePathAsItWas) {
    user_test::ScriptedInput input({user_test::key(VK_ESCAPE)});
    CFileDialog dlg(TRUE, NULL, _T("start.exe"), OFN_FILEMUSTEXIST, _T("All (*.*)|*.*||"), &parent);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), CString(u"start.exe"));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(FileDialog, ASaveDialogIsTheOpenOneUnderItsOwnTitle) {
    std::vector<Step> steps = typed(u"new.txt");
    steps.push_back(user_test::key(VK_RETURN));
    user_test::ScriptedInput input(std::move(steps));
    // The given name ends in a backslash, so it sets the folder in which "new.txt" is resolved.
    // That file is not in storage, and the save dialog accepts it although OFN_FILEMUSTEXIST is
    // passed.
    CFileDialog dlg(FALSE, NULL, _T("\\Flash Disk\\Run\\"), OFN_FILEMUSTEXIST, NULL, &parent);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(u"\\Flash Disk\\Run\\new.txt"));
    const auto windows = panel.events("window");
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back()["title"], "Save As");
}

TEST_F(FileDialog, WithoutInputItIsCancelled) {
    CFileDialog dlg(TRUE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FileDialog, ADefaultExtensionCompletesATypedName) {
    std::vector<Step> steps = typed(u"\\Flash Disk\\Run\\app");
    steps.push_back(user_test::key(VK_RETURN));
    user_test::ScriptedInput input(std::move(steps));
    // There is no file "app", but the default extension makes it "app.exe", which exists, so
    // OFN_FILEMUSTEXIST is met. The extension equals the default and OFN_EXTENSIONDIFFERENT stays
    // off.
    CFileDialog dlg(TRUE, _T("exe"), NULL, OFN_FILEMUSTEXIST, NULL, &parent);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(u"\\Flash Disk\\Run\\app.exe"));
    EXPECT_EQ(dlg.m_ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

}  // namespace
