// The open-file dialog: picking by tapping and by typing, folders, the filter, the keys, its
// owner, and what GetOpenFileNameW gives back.
#include <windows.h>
#include <commdlg.h>

#include "platform/commdlg/file_list.h"
#include "platform/commdlg/open_dialog.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "platform/user/window_testing.h"
#include "support/open_dialog_input.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace open_dialog_test;

// The last "\0" ends the pattern, and the literal's own terminator after it is the empty text that
// closes the list.
constexpr const char16_t* exe_filter = u"Executable Files (*.exe)\0*.exe\0";

// Sets up a small storage tree, an owner window and a filled OPENFILENAMEW. A test changes the
// fields it is about, then calls run with the actions to play; the answer is read back from file,
// title and ofn.
class OpenDialog : public ::testing::Test {
protected:
    OpenDialog() {
        user_test::register_test_classes();
        auto& storage = panel.storage();
        storage.add_file(u"\\Flash Disk\\Run\\app.exe");
        // The capitals are deliberate test data: the "*.exe" filter and a typed "tool.exe" both
        // have to find this file, so matching must ignore case.
        storage.add_file(u"\\Flash Disk\\Run\\Tool.EXE");
        storage.add_file(u"\\Flash Disk\\Run\\readme.txt");
        storage.add_folder(u"\\Flash Disk\\Run\\Plugins");
        storage.add_file(u"\\Flash Disk\\setup.exe");
        storage.add_folder(u"\\Windows");
        // The centre lies at 100 + 600 / 2 = 400 across and 60 + 360 / 2 = 240 down, which the
        // centring tests compare with.
        owner = user_test::create_top_level(100, 60, 600, 360, WS_POPUP | WS_VISIBLE);
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = exe_filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = MAX_PATH;
        ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    }

    // GetOpenFileNameW blocks until the dialog ends, so the input must exist before the call and
    // live through it. The finished check catches a dialog that closed early, which would
    // otherwise leave later Inspect steps unrun and their expectations silently untested.
    BOOL run(std::vector<Action> actions) {
        DialogInput input(std::move(actions));
        const BOOL chosen = GetOpenFileNameW(&ofn);
        EXPECT_TRUE(input.finished()) << "the dialog ended before its input did";
        return chosen;
    }

    testing_support::PanelTest panel;
    HWND owner = nullptr;
    // Zero-filled, so a dialog starts without a name unless the test writes one, and text copied
    // in without a terminator is still terminated.
    WCHAR file[MAX_PATH] = {};
    WCHAR title[MAX_PATH] = {};
    OPENFILENAMEW ofn{};
};

TEST_F(OpenDialog, TappingAnEntryThenOkGivesItsFullPath) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_TRUE(run({TapRow{u"app.exe"}, Inspect{[] { EXPECT_EQ(field_text(), u"app.exe"); }},
                     TapControl{IDOK}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\app.exe");
    // "\Flash Disk\" is 12 characters and "Run\" 4 more, so the name starts at 16; "app." takes
    // another 4 and the extension starts at 20.
    EXPECT_EQ(ofn.nFileOffset, 16);
    EXPECT_EQ(ofn.nFileExtension, 20);
    EXPECT_EQ(std::u16string(title), u"app.exe");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialog, TypingANameAndReturnChoosesItInTheCurrentFolder) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // The focus is checked before the first character, because the typing relies on it: no step
    // taps the field.
    ASSERT_TRUE(run({Inspect{[] { EXPECT_EQ(GetFocus(), GetDlgItem(dialog_window(), 1152)); }},
                     Type{u"tool.exe"}, Press{VK_RETURN}}));
    // The path keeps the spelling that was typed, not the "Tool.EXE" held in storage.
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\tool.exe");
}

// The name given at the start is selected, so typing replaces it; a tap on the field puts the
// caret after it instead.
TEST_F(OpenDialog, TypingReplacesTheGivenName) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // Six units: the five of the pattern and its terminator.
    std::char_traits<char16_t>::copy(file, u"*.exe", 6);
    ASSERT_TRUE(run({Type{u"app.exe"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\app.exe");
}

TEST_F(OpenDialog, TypingAfterATapOnTheFieldAddsToTheGivenName) {
    std::char_traits<char16_t>::copy(file, u"*.exe", 6);
    // The field holds a pattern that names no file, so Escape is what ends the run. The "x" must
    // land behind the old text, giving "*.exex", instead of replacing it.
    ASSERT_FALSE(run({TapControl{platform::commdlg::open_dialog_name_id}, Type{u"x"},
                      Inspect{[] { EXPECT_EQ(field_text(), u"*.exex"); }}, Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, BackspaceTakesTheLastCharacterAway) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_TRUE(
        run({Type{u"app.exx"}, Press{VK_BACK}, Inspect{[] { EXPECT_EQ(field_text(), u"app.ex"); }},
             Type{u"e"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\app.exe");
}

TEST_F(OpenDialog, TypingAFullPathChoosesItFromAnyFolder) {
    // Neither a folder nor a name was given, so the dialog opens at the root. The typed path
    // starts with a backslash and is taken as it is.
    ASSERT_TRUE(run({Inspect{[] { EXPECT_EQ(folder_text(), u"\\"); }},
                     Type{u"\\Flash Disk\\setup.exe"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\setup.exe");
    EXPECT_EQ(ofn.nFileOffset, 12);
}

TEST_F(OpenDialog, EscapeCancels) {
    ASSERT_FALSE(run({Type{u"app.exe"}, Press{VK_ESCAPE}}));
    // FALSE alone does not tell a cancel from a failure; the extended error is zero for a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(file), u"");
}

TEST_F(OpenDialog, CancelButtonCancels) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({TapRow{u"app.exe"}, TapControl{IDCANCEL}}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialog, ANameOfNoFileKeepsTheDialogOpenWhenTheFileMustExist) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // Return and the OK button both try to accept the missing name, and the dialog must refuse
    // each time. It keeps the text and the folder so that the user can correct the name, and
    // Escape is left to end it.
    ASSERT_FALSE(run({Type{u"missing.exe"}, Press{VK_RETURN}, Inspect{[] {
                          ASSERT_NE(dialog_list(), nullptr) << "the dialog went away";
                          EXPECT_EQ(field_text(), u"missing.exe");
                          EXPECT_EQ(folder_text(), u"\\Flash Disk\\Run");
                      }},
                      TapControl{IDOK}, Inspect{[] { EXPECT_NE(dialog_list(), nullptr); }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, WithoutFileMustExistANewNameIsChosenInAnExistingFolder) {
    // This replaces the fixture's flags, so OFN_FILEMUSTEXIST is off and the name may be new.
    // "new" has no extension and gets the default one, although no such file exists afterwards or
    // before.
    ofn.Flags = OFN_PATHMUSTEXIST;
    ofn.lpstrDefExt = u"exe";
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_TRUE(run({Type{u"new"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\new.exe");
}

TEST_F(OpenDialog, PathMustExistKeepsTheDialogOpenForAMissingFolder) {
    // Without OFN_FILEMUSTEXIST the missing file would be accepted; it is the missing folder that
    // keeps the dialog open.
    ofn.Flags = OFN_PATHMUSTEXIST;
    ASSERT_FALSE(
        run({Type{u"\\Nowhere\\new.exe"}, Press{VK_RETURN},
             Inspect{[] { EXPECT_EQ(field_text(), u"\\Nowhere\\new.exe"); }}, Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, TappingFoldersOpensThemAndUpAndDotDotGoBack) {
    // One walk down and back up: two taps open folders at once, without OK, then the Up button and
    // the ".." row each go back one level. Last, a folder's name is typed and confirmed, which
    // opens the folder instead of ending the dialog.
    ASSERT_TRUE(run({
        Inspect{[] {
            EXPECT_EQ(folder_text(), u"\\");
            // The root has no folder above it, so there is no ".." row here, while the next folder
            // lists it first.
            EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"Flash Disk", u"Windows"}));
        }},
        TapRow{u"Flash Disk"},
        Inspect{[] {
            EXPECT_EQ(folder_text(), u"\\Flash Disk");
            EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"..", u"Run", u"setup.exe"}));
        }},
        TapRow{u"Run"},
        Inspect{[] { EXPECT_EQ(folder_text(), u"\\Flash Disk\\Run"); }},
        TapControl{platform::commdlg::open_dialog_up_id},
        Inspect{[] { EXPECT_EQ(folder_text(), u"\\Flash Disk"); }},
        TapRow{u".."},
        Inspect{[] { EXPECT_EQ(folder_text(), u"\\"); }},
        Type{u"Flash Disk"},
        Press{VK_RETURN},
        Inspect{[] {
            EXPECT_EQ(folder_text(), u"\\Flash Disk");
            // The field is emptied once the typed folder has opened; otherwise its name would be
            // taken again, inside that folder.
            EXPECT_EQ(field_text(), u"");
        }},
        TapRow{u"setup.exe"},
        Press{VK_RETURN},
    }));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\setup.exe");
}

TEST_F(OpenDialog, TheFilterHidesOtherFilesButShowsFolders) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({Inspect{[] {
                          // The order is "..", then folders, then files. "Plugins" matches no
                          // pattern and shows all the same, since hiding folders would make them
                          // unreachable by tapping.
                          EXPECT_EQ(row_names(), (std::vector<std::u16string>{
                                                     u"..", u"Plugins", u"app.exe", u"Tool.EXE"}));
                          EXPECT_EQ(item_text(platform::commdlg::open_dialog_filter_id),
                                    u"Executable Files (*.exe)");
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, WithoutAFilterEveryFileIsListed) {
    ofn.lpstrFilter = nullptr;
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({Inspect{[] {
                          // The files are sorted without regard to case: a plain comparison of
                          // units would put "Tool.EXE" before "app.exe".
                          EXPECT_EQ(row_names(),
                                    (std::vector<std::u16string>{u"..", u"Plugins", u"app.exe",
                                                                 u"readme.txt", u"Tool.EXE"}));
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, TheSecondFilterOfSeveralIsUsedByIndex) {
    ofn.lpstrFilter = u"Programs\0*.exe\0Text and data\0*.txt;*.dat\0";
    // The index counts pairs of name and pattern from 1, so 2 picks "Text and data". Its pattern
    // holds two alternatives separated by a semicolon, and one match is enough to list a file.
    ofn.nFilterIndex = 2;
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({Inspect{[] {
                          EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"..", u"Plugins",
                                                                              u"readme.txt"}));
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, ACustomFilterComesFirstAndIndexZeroUsesIt) {
    // The rest of the array is zero, which supplies the empty text that closes the list.
    WCHAR custom[40] = u"Text\0*.txt\0";
    ofn.lpstrCustomFilter = custom;
    ofn.nMaxCustFilter = 40;
    // Zero stands for the custom filter. The fixture's "*.exe" filter is still set, so listing
    // "app.exe" here would show that the wrong one was used.
    ofn.nFilterIndex = 0;
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({Inspect{[] {
                          EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"..", u"Plugins",
                                                                              u"readme.txt"}));
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, APatternInTheFileBufferListsByIt) {
    // The part up to the last backslash becomes the folder and the rest the pattern, which takes
    // the place of the fixture's filter. copy writes no terminator; the zero-filled buffer has one
    // already.
    std::u16string(u"\\Flash Disk\\Run\\*.txt").copy(file, MAX_PATH);
    ASSERT_FALSE(run({Inspect{[] {
                          EXPECT_EQ(folder_text(), u"\\Flash Disk\\Run");
                          EXPECT_EQ(field_text(), u"*.txt");
                          EXPECT_EQ(row_names(), (std::vector<std::u16string>{u"..", u"Plugins",
                                                                              u"readme.txt"}));
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, AConfirmedPatternListsByItUntilAnotherIsGiven) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // Confirming a pattern changes the list and leaves the dialog open. "readme.txt" can be tapped
    // only because "*.txt" has replaced the "*.exe" filter.
    ASSERT_TRUE(run({Type{u"*.txt"}, Press{VK_RETURN}, Inspect{[] {
                         EXPECT_EQ(row_names(),
                                   (std::vector<std::u16string>{u"..", u"Plugins", u"readme.txt"}));
                     }},
                     TapRow{u"readme.txt"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\readme.txt");
    // The name starts at 16 and "readme." is 7 long, which gives 23.
    EXPECT_EQ(ofn.nFileExtension, 23);
}

TEST_F(OpenDialog, ANameWithoutExtensionHasItsExtensionOffsetAtTheEnd) {
    // Cleared so that OFN_EXTENSIONDIFFERENT, if it is on afterwards, was set by the call: the
    // typed "txt" is not the default "exe".
    ofn.Flags = 0;
    ofn.lpstrDefExt = u"exe";
    panel.storage().add_file(u"\\Flash Disk\\Run\\notes.txt");
    ASSERT_TRUE(run({Type{u"\\Flash Disk\\Run\\notes.txt"}, Press{VK_RETURN}}));
    EXPECT_NE(ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);

    ofn.lpstrDefExt = nullptr;
    // Assigning the flags also drops the OFN_EXTENSIONDIFFERENT that the first run left behind.
    ofn.Flags = OFN_PATHMUSTEXIST;
    // The first run's path is still in the buffer and would be offered as the name for the second.
    file[0] = u'\0';
    ASSERT_TRUE(run({Type{u"\\Flash Disk\\Run\\notes"}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\notes");
    // With no dot in the name, the offset points at the terminator: 16 for the folder and 5 for
    // "notes".
    EXPECT_EQ(ofn.nFileExtension, 21);
    EXPECT_EQ(ofn.nFileOffset, 16);
    EXPECT_EQ(ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

TEST_F(OpenDialog, AHookAskedForButNotGivenFails) {
    // The flag is on while lpfnHook is still null from ofn{}. The call is made directly, since it
    // fails without a dialog that could play any input.
    ofn.Flags |= OFN_ENABLEHOOK;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
}

TEST_F(OpenDialog, TheOwnerIsDisabledWhileItRunsAndEnabledAfter) {
    ASSERT_TRUE(IsWindowEnabled(owner));
    ASSERT_FALSE(run({Inspect{[this] {
                          EXPECT_FALSE(IsWindowEnabled(owner));
                          EXPECT_EQ(GetParent(dialog_window()), owner);
                      }},
                      Press{VK_ESCAPE}}));
    // The owner must be enabled again and active once the dialog has gone, or the program behind
    // it could not be used.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(OpenDialog, ItIsCentredOverItsOwnerWithItsTitleAndTopmostLikeIt) {
    // The flags keep position and size, so the zeros are ignored and the owner just becomes
    // topmost. The dialog has to follow it.
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ofn.lpstrTitle = u"Choose a program";
    RECT place{};
    // The rectangle is taken while the window exists; after run there is nothing left to measure.
    ASSERT_FALSE(
        run({Inspect{[&place] { GetWindowRect(dialog_window(), &place); }}, Press{VK_ESCAPE}}));
    EXPECT_NEAR((place.left + place.right) / 2, 400, 1);
    EXPECT_NEAR((place.top + place.bottom) / 2, 240, 1);
    const auto windows = panel.events("window");
    ASSERT_FALSE(windows.empty());
    // The last window event is the dialog's. Its place must agree with what GetWindowRect
    // reported.
    const auto& shown = windows.back();
    EXPECT_EQ(shown["title"], "Choose a program");
    EXPECT_EQ(shown["x"], place.left);
    EXPECT_EQ(shown["y"], place.top);
    EXPECT_EQ(shown["width"], place.right - place.left);
    EXPECT_EQ(shown["height"], place.bottom - place.top);
    EXPECT_EQ(shown["topmost"], true);
}

TEST_F(OpenDialog, WithoutAnOwnerItIsCentredOnTheScreenAndCalledOpen) {
    ofn.hwndOwner = nullptr;
    RECT place{};
    ASSERT_FALSE(
        run({Inspect{[&place] { GetWindowRect(dialog_window(), &place); }}, Press{VK_ESCAPE}}));
    EXPECT_NEAR((place.left + place.right) / 2, 400, 1);
    const auto windows = panel.events("window");
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back()["title"], "Open");
    EXPECT_EQ(windows.back()["topmost"], false);
}

TEST_F(OpenDialog, APathTooLongForTheBufferFailsWithBufferTooSmall) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // The array keeps its full length and only the size told to the call shrinks. The path has 23
    // characters, so 10 cannot hold it and the call fails although a file was chosen.
    ofn.nMaxFile = 10;
    ASSERT_FALSE(run({TapRow{u"app.exe"}, TapControl{IDOK}}));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(file[0], 24);  // the characters it needs, with the terminator
}

TEST_F(OpenDialog, ThePanelSwitchedOffCancelsIt) {
    // No action here closes the dialog. When the script runs out, it has to end as a cancel and
    // give the owner back, rather than wait for ever.
    ASSERT_FALSE(run({Type{u"app"}}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(OpenDialog, AWrongStructureSizeFails) {
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(OpenDialog, APathInTheFileBufferPicksTheFolderAndTheName) {
    // Return is the only action, so the name taken from the buffer has to be complete and ready to
    // accept.
    std::u16string(u"\\Flash Disk\\Run\\app.exe").copy(file, MAX_PATH);
    ASSERT_TRUE(run({Inspect{[] {
                         EXPECT_EQ(folder_text(), u"\\Flash Disk\\Run");
                         EXPECT_EQ(field_text(), u"app.exe");
                     }},
                     Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"\\Flash Disk\\Run\\app.exe");
}

TEST_F(OpenDialog, TheDownKeyScrollsALongListAndSelectsAsItGoes) {
    // Thirty files in sorted order, "filea0.exe" to "filec9.exe": the letter comes from i / 10 and
    // the digit from i % 10.
    for (int i = 0; i < 30; ++i)
        panel.storage().add_file(u"\\Many\\file" + std::u16string(1, u'a' + i / 10) +
                                 std::u16string(1, u'0' + i % 10) + u".exe");
    ofn.lpstrInitialDir = u"\\Many";
    // Nothing is selected at first, so the first Down selects row 0 and the 26th row 25. Row 0 is
    // "..", which makes row 25 file number 24, "filec4.exe".
    std::vector<Action> actions(26, Action{Press{VK_DOWN}});
    actions.emplace_back(Inspect{[] {
        const FileList* list = dialog_list();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->selected(), 25u);  // ".." is the first row
        EXPECT_GT(list->top_row(), 0u);
        EXPECT_TRUE(list->row_screen_rect(25));
        // The list has scrolled, so its first row has no place on the screen.
        EXPECT_FALSE(list->row_screen_rect(0));
        EXPECT_EQ(field_text(), u"filec4.exe");
    }});
    actions.emplace_back(Press{VK_UP});
    actions.emplace_back(Press{VK_RETURN});
    ASSERT_TRUE(run(std::move(actions)));
    EXPECT_EQ(std::u16string(file), u"\\Many\\filec3.exe");
}

// The arrows move between OK and Cancel only: Up, the labels and the list are groups of their own.
TEST_F(OpenDialog, ArrowsMoveTheFocusBetweenOkAndCancelOnly) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    // id is captured by value because the check runs long after this helper has returned.
    const auto focused = [](int id) {
        return Inspect{[id] { EXPECT_EQ(GetFocus(), GetDlgItem(dialog_window(), id)); }};
    };
    // Tab goes from the name field to Up, where Right and Down move nothing, and then to OK.
    // Between OK and Cancel the arrows wrap: Right reaches Cancel, Down returns to OK and Left
    // reaches Cancel again. Return then presses the focused Cancel, hence FALSE.
    EXPECT_FALSE(run({Press{VK_TAB}, focused(platform::commdlg::open_dialog_up_id), Press{VK_RIGHT},
                      focused(platform::commdlg::open_dialog_up_id), Press{VK_DOWN},
                      focused(platform::commdlg::open_dialog_up_id), Press{VK_TAB}, focused(IDOK),
                      Press{VK_RIGHT}, focused(IDCANCEL), Press{VK_DOWN}, focused(IDOK),
                      Press{VK_LEFT}, focused(IDCANCEL), Press{VK_RETURN}}));
}

TEST_F(OpenDialog, TheScrollButtonsPageThroughALongList) {
    for (int i = 0; i < 30; ++i)
        panel.storage().add_file(u"\\Many\\file" + std::u16string(1, u'a' + i / 10) +
                                 std::u16string(1, u'0' + i % 10) + u".exe");
    ofn.lpstrInitialDir = u"\\Many";
    ASSERT_TRUE(run({Inspect{[] {
                         const FileList* list = dialog_list();
                         ASSERT_NE(list, nullptr);
                         EXPECT_TRUE(list->scrollable());
                         EXPECT_FALSE(list->scroll_button_screen_rect(false)->empty());
                         EXPECT_EQ(list->top_row(), 0u);
                     }},
                     TapScroll{true}, TapScroll{true}, Inspect{[] {
                         const FileList* list = dialog_list();
                         // A page is one row less than what shows, so neighbouring pages share a
                         // row. Two pages of six put row 12 at the top, and paging selects
                         // nothing.
                         const auto page = static_cast<std::size_t>(list->visible_rows() - 1);
                         EXPECT_EQ(list->top_row(), 2 * page);
                         EXPECT_FALSE(list->selected());
                     }},
                     // Seven rows show, so a page is six: rows 6 to 12 show after going back one.
                     TapScroll{false}, TapRow{u"filea9.exe"}, TapControl{IDOK}}));
    EXPECT_EQ(std::u16string(file), u"\\Many\\filea9.exe");
}

TEST_F(OpenDialog, AShortListHasNoScrollButtons) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({Inspect{[] {
                          ASSERT_NE(dialog_list(), nullptr);
                          // Four rows, "..", "Plugins" and two programs, fit in the list, so no
                          // button has a place on the screen.
                          EXPECT_FALSE(dialog_list()->scrollable());
                          EXPECT_FALSE(dialog_list()->scroll_button_screen_rect(true));
                      }},
                      Press{VK_ESCAPE}}));
}

TEST_F(OpenDialog, ClosingTheWindowCancels) {
    // A Return follows the close in the script, and the typed path must still not be chosen: the
    // buffer stays empty.
    ASSERT_FALSE(
        run({Type{u"\\Flash Disk\\setup.exe"},
             Inspect{[] { SendMessageW(dialog_window(), WM_CLOSE, 0, 0); }}, Press{VK_RETURN}}));
    EXPECT_EQ(std::u16string(file), u"");
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(OpenDialog, TheSelectedRowIsHighlightedOnTheScreen) {
    ofn.lpstrInitialDir = u"\\Flash Disk\\Run";
    ASSERT_FALSE(run({TapRow{u"app.exe"}, Inspect{[] {
                          const FileList* list = dialog_list();
                          ASSERT_NE(list, nullptr);
                          // The rows are "..", "Plugins", "app.exe" and "Tool.EXE", so the tapped
                          // one is row 2 and row 3 is its unselected neighbour.
                          const auto selected = list->row_screen_rect(2);
                          const auto other = list->row_screen_rect(3);
                          ASSERT_TRUE(selected && other);
                          const auto highlight = user_test::on_screen(GetSysColor(COLOR_HIGHLIGHT));
                          // Sampled near the right edge and just under the top, away from the
                          // short name at the left, so the pixel shows background and not text.
                          EXPECT_EQ(user_test::screen_rgb(selected->right - 3, selected->top + 1),
                                    highlight);
                          EXPECT_EQ(user_test::screen_rgb(other->right - 3, other->top + 1),
                                    user_test::on_screen(GetSysColor(COLOR_WINDOW)));
                      }},
                      Press{VK_ESCAPE}}));
}

}  // namespace
