// A full repaint of the skinned setup-dialog layout on the headless screen, beside a plain
// copy of the same number of pixels (the floor), and a label's text with a warm font cache.
#include <afxwin.h>

#include "controls/SkinButton.h"
#include "controls/TextShow.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "res/resource.h"
#include "ui/SkinDialog.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs the measurement once the dialog waits for the person, then switches the panel off.
class MeasureThenSwitchOff : public platform::input::InputSource {
public:
    explicit MeasureThenSwitchOff(std::function<void()> measure) : m_measure(std::move(measure)) {}
    bool next(platform::input::InputEvent&) override {
        if (m_measure) std::exchange(m_measure, nullptr)();
        return false;
    }

private:
    std::function<void()> m_measure;
};

// The setup dialog's skin: background, four faces and two labels where the launcher puts them.
class CSkinnedLayout : public CSkinDialog {
public:
    CSkinnedLayout() : CSkinDialog(IDD_VANTREL_DIALOG, NULL) {}

    CSkinButton m_btnExit, m_btnFileSelect, m_btnCreateShortcut, m_btnReboot;
    CTextShow m_stcPath, m_stcVersion;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CSkinDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_PATH, m_stcPath);
        DDX_Control(pDX, IDC_EXIT, m_btnExit);
        DDX_Control(pDX, IDC_FILE_SELECT, m_btnFileSelect);
        DDX_Control(pDX, IDC_CREATE_SHORTCUT, m_btnCreateShortcut);
        DDX_Control(pDX, IDC_REBOOT, m_btnReboot);
        DDX_Control(pDX, IDC_VERSION, m_stcVersion);
    }
    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        SetBitmap(IDB_BACKGROUND);
        SetWindowPos(NULL, 0, 0, m_nBitmapWidth, m_nBitmapHeight, SWP_NOZORDER);
        struct Face {
            CSkinButton& button;
            UINT normal, pressed;
            int x, y;
        } faces[] = {
            {m_btnExit, IDB_EXIT_NORMAL, IDB_EXIT_PRESSED, 430, 2},
            {m_btnFileSelect, IDB_FILE_SELECT_NORMAL, IDB_FILE_SELECT_PRESSED, 371, 75},
            {m_btnCreateShortcut, IDB_CREATE_SHORTCUT_NORMAL, IDB_CREATE_SHORTCUT_PRESSED, 15, 123},
            {m_btnReboot, IDB_REBOOT_NORMAL, IDB_REBOOT_PRESSED, 250, 123}};
        for (Face& face : faces) {
            face.button.SetBitmaps(face.normal, face.pressed, face.pressed, TRUE);
            face.button.SetPosition(face.x, face.y);
        }
        Label(m_stcPath, IDB_PATH_LABEL, RGB(25, 25, 25), 17, 76, _T("-"), 400, 12);
        Label(m_stcVersion, IDB_VERSION_LABEL, RGB(255, 255, 255), 180, 2, _T("Ver-1.0"), 900, 17);
        return TRUE;
    }

private:
    static void Label(CTextShow& label, UINT nBitmap, COLORREF crText, int x, int y, LPCTSTR text,
                      int nWeight, int nHeight) {
        label.SetBkBitmap(nBitmap);
        label.SetTextColor(crText);
        label.SetPosition(x, y);
        label.SetText(text);
        label.SetAlign(0);
        label.SetFontName(_T("굴림체"));
        label.SetFontWeight(nWeight);
        label.SetFontHeight(nHeight);
    }
};

void RunInDialog(const std::function<void(CSkinnedLayout&)>& measure) {
    auto panel = platform::Panel::in_memory();
    platform::PanelScope scope(*panel);
    CSkinnedLayout dlg;
    MeasureThenSwitchOff source([&] { measure(dlg); });
    panel->windows().set_input_source(&source);
    dlg.DoModal();
    panel->windows().set_input_source(nullptr);
}

void BM_SkinnedDialogRepaint(benchmark::State& state) {
    RunInDialog([&](CSkinnedLayout& dlg) {
        CWnd* windows[] = {&dlg,
                           &dlg.m_btnExit,
                           &dlg.m_btnFileSelect,
                           &dlg.m_btnCreateShortcut,
                           &dlg.m_btnReboot,
                           &dlg.m_stcPath,
                           &dlg.m_stcVersion};
        for (auto _ : state) {
            for (CWnd* pWnd : windows) pWnd->InvalidateRect(NULL, TRUE);
            for (CWnd* pWnd : windows) pWnd->UpdateWindow();
        }
    });
    state.SetItemsProcessed(state.iterations() * 480 * 200);
}
BENCHMARK(BM_SkinnedDialogRepaint)->Unit(benchmark::kMicrosecond);

// The floor: the same number of 16-bit pixels copied once.
void BM_RepaintFloorMemcpy(benchmark::State& state) {
    std::vector<std::uint16_t> from(480 * 200, 0x1234), to(480 * 200);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(state.iterations() * 480 * 200);
}
BENCHMARK(BM_RepaintFloorMemcpy)->Unit(benchmark::kMicrosecond);

void BM_LabelTextWarmCache(benchmark::State& state) {
    RunInDialog([&](CSkinnedLayout& dlg) {
        CClientDC dc(&dlg.m_stcVersion);
        for (auto _ : state) dlg.m_stcVersion.DrawLabel(&dc);
    });
}
BENCHMARK(BM_LabelTextWarmCache)->Unit(benchmark::kMicrosecond);

}  // namespace
