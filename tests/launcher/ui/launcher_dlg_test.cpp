// The setup dialog on an in-memory panel, run as the launcher runs it: what the screen shows,
// that it stays above other windows, and its commands by taps on its controls.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/panel/panel.h"
#include "platform/power/panel_reset.h"
#include "platform/trace/trace.h"
#include "res/resource.h"
#include "support/lazy_input.h"
#include "support/open_dialog_input.h"
#include "support/panel_fixture.h"
#include "ui/LauncherDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using open_dialog_test::TapRow;
using testing_support::InputStep;
using testing_support::Inspect;
using testing_support::LazyInput;
using testing_support::Press;
using testing_support::TapControl;
using testing_support::Type;

const char16_t TOOL_PATH[] = u"\\Flash Disk\\Apps\\Tool.exe";
const char16_t TOOL_SHORTCUT[] = u"\\Flash Disk\\SHORTCUT\\Tool.lnk";
const char16_t SHORTCUT_FOLDER[] = u"\\Flash Disk\\SHORTCUT";

// How a label draws its text in the labels' face: the text, its colour, height and weight.
struct TextLook {
    const char16_t* text;
    COLORREF color;
    int height;
    int weight;
};

const TextLook NO_TEXT = {nullptr, 0, 0, 0};

TextLook PathText(const char16_t* text) {
    return {text, RGB(25, 25, 25), 12, FW_NORMAL};
}

TextLook VersionText(const char16_t* text) {
    return {text, RGB(255, 255, 255), 17, 900};
}

// A bitmap of the resources copied into a bitmap of the screen's format, optionally with a line
// of text drawn over it as a label draws it: ten pixels in, centred top to bottom.
class Picture {
public:
    Picture(UINT nBitmapID, const TextLook& look) {
        HBITMAP hSource = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nBitmapID));
        BITMAP bm;
        memset(&bm, 0, sizeof(bm));
        GetObjectW(hSource, sizeof(bm), &bm);
        m_size = CSize(bm.bmWidth, bm.bmHeight);

        HDC hScreen = GetDC(NULL);
        m_hDC = CreateCompatibleDC(hScreen);
        m_hBitmap = CreateCompatibleBitmap(hScreen, m_size.cx, m_size.cy);
        ReleaseDC(NULL, hScreen);
        m_hOld = SelectObject(m_hDC, m_hBitmap);

        HDC hSourceDC = CreateCompatibleDC(m_hDC);
        HGDIOBJ hOldSource = SelectObject(hSourceDC, hSource);
        BitBlt(m_hDC, 0, 0, m_size.cx, m_size.cy, hSourceDC, 0, 0, SRCCOPY);
        SelectObject(hSourceDC, hOldSource);
        DeleteDC(hSourceDC);
        DeleteObject(hSource);

        if (look.text != nullptr) DrawLabelText(look);
    }
    explicit Picture(UINT nBitmapID) : Picture(nBitmapID, NO_TEXT) {}
    ~Picture() {
        SelectObject(m_hDC, m_hOld);
        DeleteDC(m_hDC);
        DeleteObject(m_hBitmap);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    CSize Size() const { return m_size; }
    std::uint32_t Rgb(int x, int y) const {
        return platform::gdi::colorref_to_rgb(GetPixel(m_hDC, x, y));
    }

private:
    void DrawLabelText(const TextLook& look) {
        LOGFONTW lf;
        memset(&lf, 0, sizeof(lf));
        lf.lfHeight = look.height;
        lf.lfWeight = look.weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;
        wcsncpy_s(lf.lfFaceName, LF_FACESIZE, u"굴림체", _TRUNCATE);
        HFONT hFont = CreateFontIndirectW(&lf);
        HGDIOBJ hOldFont = SelectObject(m_hDC, hFont);
        SetTextColor(m_hDC, look.color);
        SetBkMode(m_hDC, TRANSPARENT);
        RECT rcText = {10, 0, m_size.cx, m_size.cy};
        DrawTextW(m_hDC, look.text, -1, &rcText, DT_SINGLELINE | DT_VCENTER);
        SelectObject(m_hDC, hOldFont);
        DeleteObject(hFont);
    }

    CSize m_size;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

std::uint32_t ScreenRgb(int x, int y) {
    return platform::current_panel().gdi().screen().rgb(x, y);
}

CRect WindowRect(HWND hWnd) {
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

std::vector<CRect> ChildRects(HWND hDlg) {
    std::vector<CRect> rects;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != NULL;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
        rects.push_back(WindowRect(hChild));
    return rects;
}

// The screen area shows the picture pixel for pixel, but in the places left out.
::testing::AssertionResult ShowsPicture(const CRect& rcArea, const Picture& picture,
                                        const std::vector<CRect>& leftOut = {}) {
    if (rcArea.Size() != picture.Size())
        return ::testing::AssertionFailure()
               << "the area is " << rcArea.Width() << " x " << rcArea.Height() << ", the picture "
               << picture.Size().cx << " x " << picture.Size().cy;
    int nDiffering = 0;
    CPoint first;
    for (int y = rcArea.top; y < rcArea.bottom; ++y) {
        for (int x = rcArea.left; x < rcArea.right; ++x) {
            bool bLeftOut = false;
            for (const CRect& rc : leftOut) bLeftOut = bLeftOut || rc.PtInRect(CPoint(x, y));
            if (bLeftOut || ScreenRgb(x, y) == picture.Rgb(x - rcArea.left, y - rcArea.top))
                continue;
            if (nDiffering++ == 0) first = CPoint(x, y);
        }
    }
    if (nDiffering == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << nDiffering << " pixels differ, the first at " << first.x << ", " << first.y;
}

// Outside its controls the dialog shows its background bitmap, from its top-left corner.
::testing::AssertionResult ShowsBackground(HWND hDlg) {
    const Picture background(IDB_BACKGROUND);
    return ShowsPicture(WindowRect(hDlg), background, ChildRects(hDlg));
}

std::u16string ItemText(HWND hDlg, int nID) {
    WCHAR szText[MAX_PATH] = {};
    GetDlgItemTextW(hDlg, nID, szText, MAX_PATH);
    return szText;
}

std::u16string WindowText(HWND hWnd) {
    WCHAR szText[MAX_PATH] = {};
    GetWindowTextW(hWnd, szText, MAX_PATH);
    return szText;
}

// The bytes the shell's text shortcut holds for a target: the count of the characters after
// the '#', the quoted target and the terminating zero.
std::string ShortcutBytes(const std::string& target) {
    const std::string quoted = "\"" + target + "\"";
    return std::to_string(quoted.size()) + "#" + quoted + '\0';
}

class LauncherDlgTest : public ::testing::Test {
protected:
    explicit LauncherDlgTest(const platform::Profile& profile = platform::default_profile())
        : panel(profile) {
        panel.storage().add_file(TOOL_PATH);
    }

    // Runs the dialog as the launcher does, with this input; DoModal's answer.
    INT_PTR Run(std::vector<InputStep> steps) {
        LazyInput input(std::move(steps));
        CLauncherDlg dlg;
        theApp.m_pMainWnd = &dlg;
        const INT_PTR nResult = dlg.DoModal();
        theApp.m_pMainWnd = NULL;
        EXPECT_TRUE(input.finished()) << "the dialog ended before its input did";
        return nResult;
    }

    testing_support::PanelTest panel;
};

// Checks that run while the setup dialog is the active window.
Inspect OnDialog(std::function<void(HWND)> check) {
    return Inspect{[check] {
        HWND hDlg = GetActiveWindow();
        ASSERT_EQ(WindowText(hDlg), u"[ZEB] Vantrel Ver1.0") << "the setup dialog is not active";
        check(hDlg);
    }};
}

// The open dialog's steps to the tool's folder and the tool chosen in it.
std::vector<InputStep> ToolChosenByTaps() {
    return {TapControl{IDC_FILE_SELECT}, TapRow{u"Flash Disk"}, TapRow{u"Apps"},
            TapRow{u"Tool.exe"}, TapControl{IDOK}};
}

std::vector<InputStep> Then(std::vector<InputStep> steps, std::vector<InputStep> more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

TEST_F(LauncherDlgTest, TheBackgroundCoversExactlyTheWindowWhichHasNoCaption) {
    UpdateWindow(GetDesktopWindow());
    const platform::gdi::Surface desktop = panel.panel().gdi().screen();
    const Picture background(IDB_BACKGROUND);

    Run({OnDialog([&](HWND hDlg) {
        EXPECT_EQ(GetWindowLongW(hDlg, GWL_STYLE) & WS_CAPTION, 0);
        const CRect rcWindow = WindowRect(hDlg);
        CRect rcClient;
        ::GetClientRect(hDlg, &rcClient);
        POINT ptOrigin = {0, 0};
        ::ClientToScreen(hDlg, &ptOrigin);
        rcClient.OffsetRect(ptOrigin.x, ptOrigin.y);
        EXPECT_EQ(rcClient, rcWindow);
        EXPECT_TRUE(ShowsPicture(rcWindow, background, ChildRects(hDlg)));

        // Just outside, the screen is as it was before the dialog opened.
        CRect rcAround = rcWindow;
        rcAround.InflateRect(1, 1);
        int nChanged = 0;
        for (int y = rcAround.top; y < rcAround.bottom; ++y) {
            for (int x = rcAround.left; x < rcAround.right; ++x) {
                if (rcWindow.PtInRect(CPoint(x, y)) || x < 0 || y < 0 || x >= desktop.width() ||
                    y >= desktop.height())
                    continue;
                if (ScreenRgb(x, y) != desktop.rgb(x, y)) ++nChanged;
            }
        }
        EXPECT_EQ(nChanged, 0);
    })});
}

// How each control looks, and a look it must not have so that the comparison can tell them
// apart: a button's pressed face, a label's template text or no text at all.
struct ControlCase {
    const char* name;
    int id;
    UINT bitmap;
    TextLook shown;
    UINT other_bitmap;
    TextLook other;
};

class LauncherDlgControlTest : public LauncherDlgTest,
                               public ::testing::WithParamInterface<ControlCase> {};

TEST_P(LauncherDlgControlTest, ShowsItsFaceOrLabelAndNothingOfTheTemplate) {
    const ControlCase& c = GetParam();
    const Picture shown(c.bitmap, c.shown);
    const Picture other(c.other_bitmap, c.other);

    Run({OnDialog([&](HWND hDlg) {
        const CRect rcControl = WindowRect(GetDlgItem(hDlg, c.id));
        EXPECT_TRUE(ShowsPicture(rcControl, shown));
        EXPECT_FALSE(ShowsPicture(rcControl, other));
    })});
}

const ControlCase control_cases[] = {
    {"exit", IDC_EXIT, IDB_EXIT_NORMAL, NO_TEXT, IDB_EXIT_PRESSED, NO_TEXT},
    {"file_select", IDC_FILE_SELECT, IDB_FILE_SELECT_NORMAL, NO_TEXT, IDB_FILE_SELECT_PRESSED,
     NO_TEXT},
    {"create_shortcut", IDC_CREATE_SHORTCUT, IDB_CREATE_SHORTCUT_NORMAL, NO_TEXT,
     IDB_CREATE_SHORTCUT_PRESSED, NO_TEXT},
    {"reboot", IDC_REBOOT, IDB_REBOOT_NORMAL, NO_TEXT, IDB_REBOOT_PRESSED, NO_TEXT},
    {"path", IDC_PATH, IDB_PATH_LABEL, PathText(u"-"), IDB_PATH_LABEL, PathText(u"")},
    {"version", IDC_VERSION, IDB_VERSION_LABEL, VersionText(u"Ver-1.0"), IDB_VERSION_LABEL,
     VersionText(u"Ver 1.0")},
};

INSTANTIATE_TEST_SUITE_P(Controls, LauncherDlgControlTest, ::testing::ValuesIn(control_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another window over the whole screen, made before the dialog or raised while it runs.
struct CoverCase {
    const char* name;
    DWORD ex_style;
    bool raised_while_running;
};

class LauncherDlgTopmostTest : public LauncherDlgTest,
                               public ::testing::WithParamInterface<CoverCase> {
protected:
    HWND MakeCover(DWORD dwExStyle) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = u"LauncherDlgCover";
        RegisterClassW(&wc);
        const platform::gdi::Surface& screen = panel.panel().gdi().screen();
        return CreateWindowExW(dwExStyle, u"LauncherDlgCover", u"cover", WS_POPUP | WS_VISIBLE, 0,
                               0, screen.width(), screen.height(), NULL, NULL, NULL, NULL);
    }
};

TEST_P(LauncherDlgTopmostTest, StaysAboveAnotherWindowOverIt) {
    const CoverCase& c = GetParam();
    HWND hCover = c.raised_while_running ? NULL : MakeCover(c.ex_style);

    Run({OnDialog([&](HWND hDlg) {
        if (c.raised_while_running) {
            hCover = MakeCover(c.ex_style);
            SetWindowPos(hCover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            UpdateWindow(hCover);
        }
        const CRect rcDialog = WindowRect(hDlg);
        const HWND hHit = WindowFromPoint(rcDialog.CenterPoint());
        EXPECT_TRUE(hHit == hDlg || IsChild(hDlg, hHit));
        EXPECT_TRUE(ShowsBackground(hDlg));
        // The cover is there where the dialog is not.
        EXPECT_EQ(WindowFromPoint(CPoint(rcDialog.left - 1, rcDialog.top - 1)), hCover);
    })});
    DestroyWindow(hCover);
}

const CoverCase cover_cases[] = {
    {"popup_made_before", 0, false},
    {"topmost_popup_made_before", WS_EX_TOPMOST, false},
    {"popup_raised_while_it_runs", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Covers, LauncherDlgTopmostTest, ::testing::ValuesIn(cover_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ways to choose the tool in the open dialog: by taps on its rows, or its path typed.
struct ChoiceCase {
    const char* name;
    std::vector<InputStep> steps;
};

class LauncherDlgShortcutTest : public LauncherDlgTest,
                                public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LauncherDlgShortcutTest, AChosenProgramGetsItsShortcutAndTheBoxSaysSo) {
    const Picture chosenLabel(IDB_PATH_LABEL, PathText(TOOL_PATH));

    std::vector<InputStep> steps = Then(
        {OnDialog([](HWND hDlg) { EXPECT_EQ(ItemText(hDlg, IDC_PATH), u"-"); })}, GetParam().steps);
    steps = Then(
        std::move(steps),
        {OnDialog([&](HWND hDlg) {
             EXPECT_EQ(ItemText(hDlg, IDC_PATH), TOOL_PATH);
             EXPECT_TRUE(ShowsPicture(WindowRect(GetDlgItem(hDlg, IDC_PATH)), chosenLabel));
         }),
         TapControl{IDC_CREATE_SHORTCUT}, Inspect{[] {
             HWND hBox = GetActiveWindow();
             EXPECT_EQ(WindowText(hBox), u"Success");
             EXPECT_EQ(WindowText(GetParent(hBox)), u"[ZEB] Vantrel Ver1.0");
         }},
         TapControl{IDOK},
         // Where the box was, the dialog is drawn again.
         OnDialog([](HWND hDlg) { EXPECT_TRUE(ShowsBackground(hDlg)); }), TapControl{IDC_EXIT}});
    const INT_PTR nResult = Run(std::move(steps));

    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(panel.file_text(TOOL_SHORTCUT), ShortcutBytes("\\Flash Disk\\Apps\\Tool.exe"));
    const auto boxes = panel.events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (platform::trace::Event{{"event", "message_box"},
                                                {"text", "Successful creation of shortcut file"},
                                                {"caption", "Success"},
                                                {"type", MB_OK}}));
}

const ChoiceCase choice_cases[] = {
    {"by_taps", ToolChosenByTaps()},
    {"by_typed_path", {TapControl{IDC_FILE_SELECT}, Type{TOOL_PATH}, Press{VK_RETURN}}},
};

INSTANTIATE_TEST_SUITE_P(Choices, LauncherDlgShortcutTest, ::testing::ValuesIn(choice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Create Shortcut without a program that exists: no shortcut, no folder for it, no box.
struct NothingCase {
    const char* name;
    std::vector<InputStep> steps;
    std::u16string path_text;
};

class LauncherDlgNothingTest : public LauncherDlgTest,
                               public ::testing::WithParamInterface<NothingCase> {};

TEST_P(LauncherDlgNothingTest, CreateShortcutDoesNothing) {
    const NothingCase& c = GetParam();

    const INT_PTR nResult = Run(
        Then(c.steps, {OnDialog([&](HWND hDlg) {
                           EXPECT_EQ(ItemText(hDlg, IDC_PATH), c.path_text);
                           const Picture label(IDB_PATH_LABEL, PathText(c.path_text.c_str()));
                           EXPECT_TRUE(ShowsPicture(WindowRect(GetDlgItem(hDlg, IDC_PATH)), label));
                       }),
                       TapControl{IDC_CREATE_SHORTCUT}, TapControl{IDC_EXIT}}));

    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(panel.panel().storage().attributes(SHORTCUT_FOLDER), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(panel.events("message_box").empty());
}

Inspect ChangeStorage(void (*change)(platform::storage::Storage&)) {
    return Inspect{[change] { change(platform::current_panel().storage()); }};
}

const NothingCase nothing_cases[] = {
    {"nothing_chosen", {}, u"-"},
    {"choice_cancelled", {TapControl{IDC_FILE_SELECT}, TapControl{IDCANCEL}}, u"-"},
    {"chosen_file_deleted",
     Then(ToolChosenByTaps(), {ChangeStorage([](platform::storage::Storage& storage) {
              ASSERT_EQ(storage.remove_file(TOOL_PATH), platform::storage::Error::none);
          })}),
     TOOL_PATH},
    {"chosen_file_now_a_folder",
     Then(ToolChosenByTaps(), {ChangeStorage([](platform::storage::Storage& storage) {
              ASSERT_EQ(storage.remove_file(TOOL_PATH), platform::storage::Error::none);
              ASSERT_EQ(storage.add_folder(TOOL_PATH), platform::storage::Error::none);
          })}),
     TOOL_PATH},
};

INSTANTIATE_TEST_SUITE_P(Nothing, LauncherDlgNothingTest, ::testing::ValuesIn(nothing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands where the shortcut should go, or why it cannot be written.
struct FailureCase {
    const char* name;
    void (*prepare)(testing_support::PanelTest& panel);
};

class LauncherDlgFailureTest : public LauncherDlgTest,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LauncherDlgFailureTest, AShortcutThatCannotBeWrittenIsReported) {
    GetParam().prepare(panel);
    const auto before = panel.panel().storage().entry(TOOL_SHORTCUT);
    const auto content_before = panel.file_text(TOOL_SHORTCUT);

    const INT_PTR nResult = Run(Then(
        ToolChosenByTaps(), {TapControl{IDC_CREATE_SHORTCUT},
                             Inspect{[] { EXPECT_EQ(WindowText(GetActiveWindow()), u"Failed"); }},
                             Press{VK_RETURN}, TapControl{IDC_EXIT}}));

    EXPECT_EQ(nResult, IDOK);
    const auto boxes = panel.events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["text"], "Failed to create shortcut file");
    EXPECT_EQ(boxes[0]["caption"], "Failed");
    EXPECT_EQ(boxes[0]["type"], MB_OK);
    // A file or folder that was in the way is as it was.
    if (before) {
        const auto after = panel.panel().storage().entry(TOOL_SHORTCUT);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->attributes, before->attributes);
        EXPECT_EQ(panel.file_text(TOOL_SHORTCUT), content_before);
    }
}

const FailureCase failure_cases[] = {
    {"read_only_shortcut_in_the_way",
     [](testing_support::PanelTest& panel) {
         panel.storage().add_file(TOOL_SHORTCUT, FILE_ATTRIBUTE_READONLY, "old");
     }},
    {"folder_of_its_name_in_the_way",
     [](testing_support::PanelTest& panel) { panel.storage().add_folder(TOOL_SHORTCUT); }},
    {"storage_full",
     [](testing_support::PanelTest& panel) {
         panel.storage().add_folder(SHORTCUT_FOLDER);
         panel.storage().set_capacity(0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Failures, LauncherDlgFailureTest, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ways the dialog ends, and DoModal's answer.
struct EndCase {
    const char* name;
    InputStep step;
    INT_PTR result;
};

class LauncherDlgEndTest : public LauncherDlgTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LauncherDlgEndTest, EndsWithItsAnswer) {
    EXPECT_EQ(Run({GetParam().step}), GetParam().result);
    EXPECT_TRUE(panel.events("message_box").empty());
}

const EndCase end_cases[] = {
    {"exit_tapped", TapControl{IDC_EXIT}, IDOK},
    {"return_pressed", Press{VK_RETURN}, IDOK},
    {"escape_pressed", Press{VK_ESCAPE}, IDCANCEL},
};

INSTANTIATE_TEST_SUITE_P(Ends, LauncherDlgEndTest, ::testing::ValuesIn(end_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reboot: which reset the panel's variant gets. A reset ends the dialog where it stands, so
// DoModal never returns; a reset that does not happen leaves the dialog running.
struct RebootCase {
    const char* name;
    bool config_present;
    bool identity_matches;
    bool map_refused;
    std::optional<platform::power::ResetSource> reset_by;
    bool reset_driver_opened;
    bool box_first;
};

platform::Profile ProfileOf(const RebootCase& c) {
    platform::Profile profile = platform::default_profile();
    profile.icf.present = c.config_present;
    if (!c.identity_matches) profile.icf.identity = "not this panel";
    profile.htm.refuse_map = c.map_refused;
    return profile;
}

class LauncherDlgRebootTest : public LauncherDlgTest,
                              public ::testing::WithParamInterface<RebootCase> {
protected:
    LauncherDlgRebootTest() : LauncherDlgTest(ProfileOf(GetParam())) {}
};

TEST_P(LauncherDlgRebootTest, ResetsThePanelAsItsVariantNeeds) {
    const RebootCase& c = GetParam();
    std::vector<InputStep> steps = {TapControl{IDC_REBOOT}};
    if (c.box_first) {
        steps.push_back(Inspect{[] { EXPECT_EQ(WindowText(GetActiveWindow()), u"InfoConfig"); }});
        steps.push_back(Press{VK_RETURN});
    }
    if (!c.reset_by) steps.push_back(TapControl{IDC_EXIT});

    std::optional<platform::power::ResetSource> reset_by;
    try {
        EXPECT_EQ(Run(steps), IDOK);
    } catch (const platform::power::PanelReset& reset) {
        reset_by = reset.by;
    }

    EXPECT_EQ(reset_by, c.reset_by);
    const auto& events = panel.panel().trace().events();
    ASSERT_FALSE(events.empty());
    if (c.reset_by) {
        EXPECT_EQ(events.back()["event"], "reset");
    }
    EXPECT_EQ(panel.events("reset").size(), c.reset_by ? 1u : 0u);
    const auto opened_reset_driver =
        std::find_if(events.begin(), events.end(), [](const platform::trace::Event& event) {
            return event["event"] == "open" && event["device"] == "HTM1:";
        });
    EXPECT_EQ(opened_reset_driver != events.end(), c.reset_driver_opened);
    const auto box = std::find_if(
        events.begin(), events.end(),
        [](const platform::trace::Event& event) { return event["event"] == "message_box"; });
    EXPECT_EQ(box != events.end(), c.box_first);
    if (c.box_first) {
        EXPECT_LT(box, opened_reset_driver);
    }
}

const RebootCase reboot_cases[] = {
    {"other_variant_by_the_power_manager", true, false, false,
     platform::power::ResetSource::power_manager, false, false},
    {"matching_variant_by_the_reset_driver", true, true, false,
     platform::power::ResetSource::reset_driver, true, false},
    {"no_configuration_driver_box_then_reset_driver", false, true, false,
     platform::power::ResetSource::reset_driver, true, true},
    {"reset_word_not_mapped_dialog_stays", true, true, true, std::nullopt, true, false},
};

INSTANTIATE_TEST_SUITE_P(Reboots, LauncherDlgRebootTest, ::testing::ValuesIn(reboot_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
