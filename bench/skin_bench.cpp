// A full repaint of the setup dialog on the headless screen, beside a plain copy of the same
// number of pixels (the floor), a label's text with a warm font cache, and the loading of the
// skin's bitmaps.
#include <afxwin.h>

#include "platform/gdi/gdi.h"
#include "platform/input/input_event.h"
#include "platform/panel/panel.h"
#include "platform/user/window_manager.h"
#include "ui/LauncherDlg.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Other work on the machine only ever adds time, so the fastest of the repetitions is the one
// that stays put from run to run.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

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
    using CLauncherDlg::m_stcPath;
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

// The whole setup dialog repainted as the system repaints it when something uncovers it: the
// dialog invalidated with its children, then every WM_PAINT the queue hands out dispatched, so
// the launcher's own paint code (its background canvas, the buttons' faces, the labels' canvases
// and fonts) runs as it does on the panel.
void BM_SetupDialogRepaint(benchmark::State& state) {
    RunInDialog([&](CMeasuredDlg& dlg) {
        MSG msg;
        for (auto _ : state) {
            ::InvalidateRect(dlg.m_hWnd, NULL, TRUE);
            while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE))
                ::DispatchMessage(&msg);
        }
    });
}
BENCHMARK(BM_SetupDialogRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// The floor: one memcpy of as many bytes as the dialog's pixels take on the screen.
void BM_SetupDialogMemcpy(benchmark::State& state) {
    std::size_t bytes = 0;
    RunInDialog([&](CMeasuredDlg& dlg) {
        RECT rect;
        ::GetWindowRect(dlg.m_hWnd, &rect);
        const HDC dc = ::GetDC(dlg.m_hWnd);
        bytes = static_cast<std::size_t>(rect.right - rect.left) * (rect.bottom - rect.top) *
                (::GetDeviceCaps(dc, BITSPIXEL) / 8);
        ::ReleaseDC(dlg.m_hWnd, dc);
    });
    std::vector<std::uint8_t> from(bytes, 0x12), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SetupDialogMemcpy)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// Where the floor of the repaint lies: the pixel work the launcher's paint code asks for, done
// with plain memory calls on buffers laid out as the panel's are, with nothing else around it.
// The dialog's background canvas is cleared, filled, given the background bitmap and
// copied row by row onto the screen; each label's canvas is cleared, given its bitmap and
// copied (its text left out); each button's face is copied. Places and sizes are the real
// dialog's. With 0 the canvases are neither cleared nor filled: the floor if the clearing of a
// new bitmap and a fill that the next copy covers whole were never done.
void BM_SetupDialogPixelFloor(benchmark::State& state) {
    struct Part {
        RECT rect;
        bool canvas;
        bool filled;
    };
    std::vector<Part> parts;
    int screen_width = 0;
    int screen_height = 0;
    RunInDialog([&](CMeasuredDlg& dlg) {
        screen_width = ::GetSystemMetrics(SM_CXSCREEN);
        screen_height = ::GetSystemMetrics(SM_CYSCREEN);
        Part dialog = {{}, true, true};
        ::GetWindowRect(dlg.m_hWnd, &dialog.rect);
        parts.push_back(dialog);
        for (HWND hWnd = ::GetWindow(dlg.m_hWnd, GW_CHILD); hWnd != NULL;
             hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
            const bool label = hWnd == dlg.m_stcPath.m_hWnd || hWnd == dlg.m_stcVersion.m_hWnd;
            Part child = {{}, label, false};
            ::GetWindowRect(hWnd, &child.rect);
            parts.push_back(child);
        }
    });
    using Pixel = std::uint16_t;
    std::vector<Pixel> screen(static_cast<std::size_t>(screen_width) * screen_height);
    std::vector<std::vector<Pixel>> bitmaps;
    for (const Part& part : parts)
        bitmaps.emplace_back(static_cast<std::size_t>(part.rect.right - part.rect.left) *
                                 (part.rect.bottom - part.rect.top),
                             Pixel{0x1234});
    // A canvas freed and allocated again in each paint gets the same memory back, which the
    // allocator clears.
    std::vector<std::vector<Pixel>> canvases = bitmaps;
    const bool clear = state.range(0) != 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const RECT& rect = parts[i].rect;
            const std::size_t width = rect.right - rect.left;
            const std::size_t pixels = bitmaps[i].size();
            const Pixel* from = bitmaps[i].data();
            if (parts[i].canvas) {
                Pixel* canvas = canvases[i].data();
                if (clear) std::memset(canvas, 0, pixels * sizeof(Pixel));
                if (clear && parts[i].filled) {
                    std::fill_n(canvas, width, Pixel{0x0841});
                    for (std::size_t y = 1; y < pixels / width; ++y)
                        std::memcpy(canvas + y * width, canvas, width * sizeof(Pixel));
                }
                std::memcpy(canvas, from, pixels * sizeof(Pixel));
                benchmark::DoNotOptimize(canvas);
                from = canvas;
            }
            for (std::size_t y = 0; y < pixels / width; ++y)
                std::memcpy(&screen[(rect.top + y) * screen_width + rect.left], from + y * width,
                            width * sizeof(Pixel));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetupDialogPixelFloor)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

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
