// A full repaint of the setup dialog on the headless screen, beside a plain
// copy of the same number of pixels (the floor), a label's text with a warm font cache, and
// the loading of the skin's bitmaps.
#include <afxwin.h>

#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "ui/LauncherDlg.h"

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

// The setup dialog as the launcher shows it, its version label within reach.
class CMeasuredDlg : public CLauncherDlg {
public:
    using CLauncherDlg::m_stcVersion;
};

void RunInDialog(const std::function<void(CMeasuredDlg&)>& measure) {
    auto panel = platform::Panel::in_memory();
    platform::PanelScope scope(*panel);
    CMeasuredDlg dlg;
    MeasureThenSwitchOff source([&] { measure(dlg); });
    panel->windows().set_input_source(&source);
    dlg.DoModal();
    panel->windows().set_input_source(nullptr);
}

void BM_SkinnedDialogRepaint(benchmark::State& state) {
    RunInDialog([&](CMeasuredDlg& dlg) {
        std::vector<HWND> windows = {dlg.m_hWnd};
        for (HWND hWnd = ::GetWindow(dlg.m_hWnd, GW_CHILD); hWnd != NULL;
             hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
            windows.push_back(hWnd);
        for (auto _ : state) {
            for (HWND hWnd : windows) ::InvalidateRect(hWnd, NULL, TRUE);
            for (HWND hWnd : windows) ::UpdateWindow(hWnd);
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
    RunInDialog([&](CMeasuredDlg& dlg) {
        CClientDC dc(&dlg.m_stcVersion);
        for (auto _ : state) dlg.m_stcVersion.DrawLabel(&dc);
    });
}
BENCHMARK(BM_LabelTextWarmCache)->Unit(benchmark::kMicrosecond);

// LoadBitmap of the background (16 bits a pixel), the version label (24) and the path label (8).
void BM_LoadSkinBitmap(benchmark::State& state) {
    auto panel = platform::Panel::in_memory();
    platform::PanelScope scope(*panel);
    const auto id = static_cast<WORD>(state.range(0));
    BITMAP bm;
    memset(&bm, 0, sizeof(bm));
    for (auto _ : state) {
        const HBITMAP bitmap = ::LoadBitmap(NULL, MAKEINTRESOURCE(id));
        ::GetObject(bitmap, sizeof(bm), &bm);
        ::DeleteObject(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * bm.bmWidth * bm.bmHeight);
}
BENCHMARK(BM_LoadSkinBitmap)
    ->Arg(IDB_BACKGROUND)
    ->Arg(IDB_VERSION_LABEL)
    ->Arg(IDB_PATH_LABEL)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
