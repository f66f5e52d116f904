// The drawing layer's hot paths: a panel-sized BitBlt against the memcpy floor, and drawing a
// short label with a warm glyph cache.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace gdi = platform::gdi;

constexpr int blit_width = 480;
constexpr int blit_height = 200;

platform::gdi::DisplaySettings screen(int bits_per_pixel) {
    platform::gdi::DisplaySettings settings;
    settings.bits_per_pixel = bits_per_pixel;
    return settings;
}

// A 480x200 memory DC copied onto the 800x480 screen.
void BM_BitBltToScreen(benchmark::State& state) {
    gdi::Gdi layer(screen(static_cast<int>(state.range(0))));
    const HDC window = layer.create_window_dc({0, 0}, gdi::Region(layer.screen().bounds()));
    const HDC memory = layer.create_compatible_dc(window);
    const HBITMAP bitmap = layer.create_compatible_bitmap(memory, blit_width, blit_height);
    const HGDIOBJ old = layer.select_object(memory, bitmap);
    for (auto _ : state) {
        layer.bit_blt(window, 160, 140, blit_width, blit_height, memory, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * blit_width * blit_height * state.range(0) / 8);
    layer.select_object(memory, old);
    layer.delete_object(bitmap);
    layer.delete_dc(memory);
    layer.delete_dc(window);
}
BENCHMARK(BM_BitBltToScreen)->Arg(16)->Arg(32);

// The floor: the same pixels with one memcpy.
void BM_MemcpyFloor(benchmark::State& state) {
    const std::size_t bytes =
        static_cast<std::size_t>(blit_width) * blit_height * state.range(0) / 8;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_MemcpyFloor)->Arg(16)->Arg(32);

// DrawText of a version label in a 127x36 memory DC, creating and deleting the font every
// time as the system's paint code does; the glyphs stay cached below the HFONT. The second
// argument is how many labels take turns: one is drawn again over its own pixels, which the
// line memo copies back; sixteen outnumber the memo, so every line is blended afresh.
void BM_DrawTextWarmCache(benchmark::State& state) {
    gdi::Gdi layer(screen(16));
    const HDC memory = layer.create_compatible_dc(nullptr);
    const HBITMAP bitmap = layer.create_compatible_bitmap(memory, 127, 36);
    const HGDIOBJ old_bitmap = layer.select_object(memory, bitmap);
    layer.dc(memory)->set_bk_mode(TRANSPARENT);
    LOGFONTW logfont{};
    logfont.lfHeight = 17;
    logfont.lfWeight = FW_HEAVY;
    logfont.lfQuality = static_cast<BYTE>(state.range(0));
    const std::u16string_view face = u"굴림체";
    std::copy(face.begin(), face.end(), logfont.lfFaceName);
    std::vector<std::u16string> labels;
    for (int i = 0; i < state.range(1); ++i) {
        const std::string digits = std::to_string(i);
        labels.push_back(u"Ver-1." + std::u16string(digits.begin(), digits.end()));
    }
    std::size_t turn = 0;
    const auto paint = [&] {
        const HFONT font = layer.create_font_indirect(logfont);
        const HGDIOBJ old_font = layer.select_object(memory, font);
        gdi::Rect rect{0, 0, 127, 36};
        layer.draw_text(memory, labels[turn++ % labels.size()], rect,
                        DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        layer.select_object(memory, old_font);
        layer.delete_object(font);
    };
    paint();  // warms the cache
    for (auto _ : state) {
        paint();
        benchmark::ClobberMemory();
    }
    layer.select_object(memory, old_bitmap);
    layer.delete_object(bitmap);
    layer.delete_dc(memory);
}
BENCHMARK(BM_DrawTextWarmCache)
    ->Args({ANTIALIASED_QUALITY, 1})
    ->Args({NONANTIALIASED_QUALITY, 1})
    ->Args({ANTIALIASED_QUALITY, 16})
    ->Args({NONANTIALIASED_QUALITY, 16});

}  // namespace
