// The launcher's start-up work on in-memory panels: how it grows with the shortcut count.
#include <afxwin.h>

#include "app/LauncherApp.h"
#include "launch/Shortcut.h"
#include "platform/panel/panel.h"
#include "platform/storage/memory/memory_storage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::unique_ptr<platform::Panel> panel_with_shortcuts(int count) {
    auto panel = platform::Panel::in_memory();
    auto& storage = dynamic_cast<platform::storage::MemoryStorage&>(panel->storage());
    storage.add_folder(u"\\Windows\\Desktop");
    for (int i = 0; i < count; ++i) {
        std::string name = "Program" + std::to_string(i);
        std::u16string wide(name.begin(), name.end());
        storage.add_file(u"\\Flash Disk\\SHORTCUT\\" + wide + u".lnk", FILE_ATTRIBUTE_ARCHIVE,
                         "25#\"\\Flash Disk\\" + name + ".exe\"");
    }
    return panel;
}

void BM_CopyShortcutsToDesktop(benchmark::State& state) {
    auto panel = panel_with_shortcuts(static_cast<int>(state.range(0)));
    platform::PanelScope scope(*panel);
    for (auto _ : state) theApp.CopyShortcutsToDesktop();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyShortcutsToDesktop)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_WriteShortcutFile(benchmark::State& state) {
    auto panel = panel_with_shortcuts(0);
    platform::PanelScope scope(*panel);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteShortcutFile(u"\\Flash Disk\\Run\\Run1\\app.exe", 0));
}
BENCHMARK(BM_WriteShortcutFile);

void BM_AutomaticBoot(benchmark::State& state) {
    auto panel = panel_with_shortcuts(static_cast<int>(state.range(0)));
    auto& storage = dynamic_cast<platform::storage::MemoryStorage&>(panel->storage());
    storage.add_file(u"\\Flash Disk\\Run\\Run1\\Panel.exe");
    platform::PanelScope scope(*panel);
    std::u16string command_line;
    for (auto _ : state) AfxWinMain(NULL, NULL, command_line.data(), SW_SHOWNORMAL);
}
BENCHMARK(BM_AutomaticBoot)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
