// The dialog background on the screen: centred, tiled and stretched, and a plain dialog
// before a bitmap is set.
#include <afxwin.h>

#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "ui/SkinDialog.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const int BITMAP_WIDTH = 480;
const int BITMAP_HEIGHT = 200;

// Runs a check once the dialog waits for the person, then switches the panel off.
class CheckThenSwitchOff : public platform::input::InputSource {
public:
    explicit CheckThenSwitchOff(std::function<void()> check) : m_check(std::move(check)) {}
    bool next(platform::input::InputEvent&) override {
        if (m_check) {
            m_check();
            m_check = nullptr;
        }
        return false;
    }

private:
    std::function<void()> m_check;
};

class CTestSkinDialog : public CSkinDialog {
public:
    CTestSkinDialog(int nMode, int nWidth, int nHeight, bool bWithBitmap)
        : CSkinDialog(IDD_VANTREL_DIALOG, NULL),
          m_nMode(nMode),
          m_nWidth(nWidth),
          m_nHeight(nHeight),
          m_bWithBitmap(bWithBitmap) {}

    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        if (m_bWithBitmap) SetBitmap(IDB_BACKGROUND);
        SetBitmapMode(m_nMode);
        SetWindowPos(NULL, 0, 0, m_nWidth, m_nHeight, SWP_NOZORDER);
        return TRUE;
    }
    int Mode() const { return m_nBitmapMode; }

private:
    int m_nMode;
    int m_nWidth;
    int m_nHeight;
    bool m_bWithBitmap;
};

COLORREF ScreenPixel(int x, int y) {
    HDC hdc = GetDC(NULL);
    COLORREF pixel = GetPixel(hdc, x, y);
    ReleaseDC(NULL, hdc);
    return pixel;
}

class BackgroundPixels {
public:
    BackgroundPixels() {
        m_bitmap.LoadBitmap(IDB_BACKGROUND);
        m_dc.CreateCompatibleDC(NULL);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~BackgroundPixels() { m_dc.SelectObject(m_pOld); }
    COLORREF at(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_pOld;
};

struct Sample {
    int screen_x, screen_y;
    int bitmap_x, bitmap_y;  // -1: the black fill
};

struct BackgroundCase {
    const char* name;
    int mode;
    int width, height;
    std::vector<Sample> samples;
};

class SkinDialogTest : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(SkinDialogTest, DrawsTheBitmapOverTheClientArea) {
    const BackgroundCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    profile.display.width = 1024;
    profile.display.height = 600;
    testing_support::PanelTest panel(profile);
    BackgroundPixels background;

    CTestSkinDialog dlg(c.mode, c.width, c.height, true);
    bool checked = false;
    CheckThenSwitchOff source([&] {
        checked = true;
        for (const Sample& s : c.samples) {
            const COLORREF expected =
                s.bitmap_x < 0 ? RGB(0, 0, 0) : background.at(s.bitmap_x, s.bitmap_y);
            EXPECT_EQ(ScreenPixel(s.screen_x, s.screen_y), expected)
                << "at " << s.screen_x << ", " << s.screen_y;
        }
    });
    panel.panel().windows().set_input_source(&source);
    dlg.DoModal();
    panel.panel().windows().set_input_source(nullptr);
    EXPECT_TRUE(checked);
}

const BackgroundCase background_cases[] = {
    {"exact_fit",
     0,
     480,
     200,
     {{0, 0, 0, 0}, {240, 100, 240, 100}, {479, 199, 479, 199}, {100, 186, 100, 186}}},
    {"one_column_wider",
     0,
     481,
     200,
     {{0, 50, 0, 50}, {479, 50, 479, 50}, {480, 50, -1, 0}, {480, 199, -1, 0}}},
    {"narrower_shows_the_middle", 0, 400, 200, {{0, 50, 40, 50}, {399, 50, 439, 50}}},
    {"taller_centres_vertically",
     0,
     480,
     240,
     {{100, 0, -1, 0}, {100, 19, -1, 0}, {100, 20, 100, 0}, {100, 239, -1, 0}}},
    {"tiles_three_by_two",
     1,
     1000,
     250,
     {{5, 5, 5, 5}, {485, 5, 5, 5}, {965, 205, 5, 5}, {999, 249, 39, 49}}},
    {"stretched_to_half", 2, 240, 100, {{120, 50, 240, 100}, {225, 60, 450, 120}}},
    {"mode_three_is_centred", 3, 481, 200, {{480, 50, -1, 0}, {0, 50, 0, 50}}},
    {"negative_mode_is_centred", -1, 481, 200, {{480, 50, -1, 0}, {0, 50, 0, 50}}},
};

INSTANTIATE_TEST_SUITE_P(Backgrounds, SkinDialogTest, ::testing::ValuesIn(background_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinDialog, ModesOutsideTheThreeAreTakenAsCentred) {
    testing_support::PanelTest panel;
    CTestSkinDialog dlg(0, 480, 200, false);
    for (int nMode : {3, -1, 100}) {
        dlg.SetBitmapMode(nMode);
        EXPECT_EQ(dlg.Mode(), 0);
    }
    dlg.SetBitmapMode(2);
    EXPECT_EQ(dlg.Mode(), 2);
}

TEST(SkinDialog, WithoutABitmapItErasesLikeAPlainDialog) {
    testing_support::PanelTest panel;
    BackgroundPixels background;
    COLORREF plain = 0;
    {
        CDialog dlg(IDD_VANTREL_DIALOG);
        CheckThenSwitchOff source([&] { plain = ScreenPixel(400, 240); });
        panel.panel().windows().set_input_source(&source);
        dlg.DoModal();
    }
    CTestSkinDialog dlg(0, 480, 200, false);
    CheckThenSwitchOff source([&] {
        EXPECT_NE(ScreenPixel(240, 100), background.at(240, 100));
        EXPECT_EQ(ScreenPixel(240, 100), plain);
    });
    panel.panel().windows().set_input_source(&source);
    dlg.DoModal();
    panel.panel().windows().set_input_source(nullptr);
}

}  // namespace
