// Random sequences of drawing calls with wild rectangles, sizes and fonts. No call may write
// outside a surface, into the padding after a row, or outside the clip region of the DC that
// draws there.
#include "platform/gdi/gdi.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gdi = platform::gdi;

constexpr std::uint8_t guard = 0xA5;
constexpr int guard_bytes = 12;

// One Gdi a screen format, kept across inputs so its fonts are opened once; every input deletes
// what it made.
gdi::Gdi& drawing_layer(bool deep) {
    static gdi::Gdi shallow_layer(gdi::DisplaySettings{64, 48, 16});
    static gdi::Gdi deep_layer(gdi::DisplaySettings{64, 48, 32});
    return deep ? deep_layer : shallow_layer;
}

// A surface the fuzzer owns, with guard bytes after every row, drawn on through one DC.
struct GuardedSurface {
    GuardedSurface(gdi::Gdi& layer, FuzzedDataProvider& data, gdi::PixelFormat format)
        : surface(data.ConsumeIntegralInRange(0, 40), data.ConsumeIntegralInRange(0, 40), format,
                  data.ConsumeIntegralInRange(0, 40) * gdi::bytes_per_pixel(format) + guard_bytes) {
        const int row_bytes = surface.width() * gdi::bytes_per_pixel(format);
        for (int y = 0; y < surface.height(); ++y) {
            std::uint8_t* row = surface.row(y);
            for (int b = 0; b < row_bytes; ++b) row[b] = data.ConsumeIntegral<std::uint8_t>();
            std::memset(row + row_bytes, guard, surface.stride() - row_bytes);
        }
        gdi::Region clip(gdi::Rect::from_size(
            data.ConsumeIntegralInRange(-10, 40), data.ConsumeIntegralInRange(-10, 40),
            data.ConsumeIntegralInRange(-5, 60), data.ConsumeIntegralInRange(-5, 60)));
        for (int holes = data.ConsumeIntegralInRange(0, 3); holes > 0; --holes)
            clip.subtract(gdi::Rect::from_size(
                data.ConsumeIntegralInRange(-5, 40), data.ConsumeIntegralInRange(-5, 40),
                data.ConsumeIntegralInRange(0, 20), data.ConsumeIntegralInRange(0, 20)));
        const gdi::Point origin{data.ConsumeIntegralInRange(-50, 50),
                                data.ConsumeIntegralInRange(-50, 50)};
        dc = layer.create_dc(surface, origin, clip);
        region = layer.dc(dc)->clip();
        before.assign(surface.bytes(), surface.bytes() + surface.size_bytes());
    }

    // Traps unless every change since the last check lies inside the clip region.
    void check() {
        const int bpp = gdi::bytes_per_pixel(surface.format());
        const int row_bytes = surface.width() * bpp;
        for (int y = 0; y < surface.height(); ++y) {
            const std::uint8_t* row = surface.row(y);
            const std::uint8_t* old =
                before.data() + static_cast<std::size_t>(y) * surface.stride();
            for (int b = row_bytes; b < surface.stride(); ++b)
                if (row[b] != guard) __builtin_trap();
            for (int x = 0; x < surface.width(); ++x)
                if (std::memcmp(row + x * bpp, old + x * bpp, bpp) != 0 && !region.contains({x, y}))
                    __builtin_trap();
        }
        before.assign(surface.bytes(), surface.bytes() + surface.size_bytes());
    }

    gdi::Surface surface;
    HDC dc = nullptr;
    gdi::Region region;
    std::vector<std::uint8_t> before;
};

int coordinate(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return INT_MIN;
        case 1:
            return INT_MAX;
        case 2:
            return data.ConsumeIntegral<int>();
        default:
            return data.ConsumeIntegralInRange(-80, 80);
    }
}

std::u16string text(FuzzedDataProvider& data) {
    static const std::u16string samples[] = {u"Ver-1.0",         u"바탕 화면",
                                             u"&File\tx\r\ny",   u"",
                                             u"aaa bbb ccc ddd", u"\xD800x\xDC00\xD83D\xDE00"};
    if (data.ConsumeBool()) return samples[data.ConsumeIntegralInRange<std::size_t>(0, 5)];
    std::u16string units(data.ConsumeIntegralInRange<std::size_t>(0, 24), u' ');
    for (char16_t& unit : units) unit = data.ConsumeIntegral<char16_t>();
    return units;
}

LOGFONTW font(FuzzedDataProvider& data) {
    static const std::u16string_view faces[] = {u"굴림체", u"굴림", u"Tahoma",
                                                u"바탕",   u"",     u"No Such Face"};
    LOGFONTW logfont{};
    logfont.lfHeight = data.ConsumeBool() ? data.ConsumeIntegralInRange(-40, 40) : coordinate(data);
    logfont.lfWeight = data.ConsumeIntegralInRange(-100, 1200);
    logfont.lfItalic = data.ConsumeBool();
    logfont.lfUnderline = data.ConsumeBool();
    logfont.lfStrikeOut = data.ConsumeBool();
    logfont.lfQuality = data.ConsumeIntegralInRange<BYTE>(0, 6);
    const std::u16string_view face = faces[data.ConsumeIntegralInRange<std::size_t>(0, 5)];
    std::copy(face.begin(), face.end(), logfont.lfFaceName);
    return logfont;
}

DWORD rop(FuzzedDataProvider& data) {
    const DWORD rops[] = {SRCCOPY, SRCCOPY, BLACKNESS, WHITENESS, PATCOPY, 0x00660046};
    return rops[data.ConsumeIntegralInRange(0, 5)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    gdi::Gdi& layer = drawing_layer(data.ConsumeBool());
    const gdi::PixelFormat format =
        data.ConsumeBool() ? gdi::PixelFormat::rgb565 : gdi::PixelFormat::xrgb8888;
    std::vector<std::unique_ptr<GuardedSurface>> guarded;
    guarded.push_back(std::make_unique<GuardedSurface>(layer, data, format));
    guarded.push_back(std::make_unique<GuardedSurface>(layer, data, layer.screen().format()));

    std::vector<HDC> memory_dcs{layer.create_compatible_dc(nullptr),
                                layer.create_compatible_dc(nullptr)};
    std::vector<HGDIOBJ> made;  // objects to delete at the end
    std::vector<HDC> dcs = memory_dcs;
    for (const auto& g : guarded) dcs.push_back(g->dc);
    const auto pick_dc = [&] {
        return dcs[data.ConsumeIntegralInRange<std::size_t>(0, dcs.size() - 1)];
    };

    for (int step = 0; step < 48 && data.remaining_bytes() > 0; ++step) {
        const HDC dc = pick_dc();
        switch (data.ConsumeIntegralInRange(0, 9)) {
            case 0:
                layer.bit_blt(dc, coordinate(data), coordinate(data), coordinate(data),
                              coordinate(data), pick_dc(), coordinate(data), coordinate(data),
                              rop(data));
                break;
            case 1:
                layer.stretch_blt(dc, coordinate(data), coordinate(data), coordinate(data),
                                  coordinate(data), pick_dc(), coordinate(data), coordinate(data),
                                  coordinate(data), coordinate(data), rop(data));
                break;
            case 2: {
                const std::u16string units = text(data);
                std::vector<int> dx(units.size());
                for (int& advance : dx) advance = data.ConsumeIntegralInRange(-40, 40);
                std::optional<gdi::Rect> rect;
                if (data.ConsumeBool())
                    rect = gdi::Rect{coordinate(data), coordinate(data), coordinate(data),
                                     coordinate(data)};
                layer.ext_text_out(dc, coordinate(data), coordinate(data),
                                   data.ConsumeIntegral<UINT>(), rect, units,
                                   data.ConsumeBool() ? dx.data() : nullptr);
                break;
            }
            case 3: {
                gdi::Rect rect{coordinate(data), coordinate(data), coordinate(data),
                               coordinate(data)};
                rect = gdi::clamped_rect(rect.left, rect.top, rect.right, rect.bottom);
                layer.draw_text(dc, text(data), rect, data.ConsumeIntegral<UINT>());
                break;
            }
            case 4: {
                const HBRUSH brush = layer.create_solid_brush(data.ConsumeIntegral<COLORREF>());
                made.push_back(brush);
                layer.select_object(dc, brush);
                layer.fill_rect(dc,
                                gdi::clamped_rect(coordinate(data), coordinate(data),
                                                  coordinate(data), coordinate(data)),
                                brush);
                layer.pat_blt(dc, coordinate(data), coordinate(data), coordinate(data),
                              coordinate(data), rop(data));
                break;
            }
            case 5: {
                const HFONT created = layer.create_font_indirect(font(data));
                made.push_back(created);
                layer.select_object(dc, created);
                break;
            }
            case 6: {
                gdi::DeviceContext& context = *layer.dc(dc);
                context.set_text_align(data.ConsumeIntegral<UINT>());
                context.set_bk_mode(data.ConsumeIntegralInRange(0, 3));
                context.set_bk_color(data.ConsumeIntegral<COLORREF>());
                context.set_text_color(data.ConsumeIntegral<COLORREF>());
                break;
            }
            case 7: {
                const int width =
                    data.ConsumeBool() ? data.ConsumeIntegralInRange(-2, 50) : coordinate(data);
                const int height =
                    data.ConsumeBool() ? data.ConsumeIntegralInRange(-2, 50) : coordinate(data);
                HBITMAP bitmap = nullptr;
                if (data.ConsumeBool()) {
                    bitmap = layer.create_compatible_bitmap(dc, width, height);
                } else {
                    const UINT depth = data.PickValueInArray({1u, 16u, 24u, 32u});
                    if (auto created = layer.create_bitmap(width, height, 1, depth, nullptr))
                        bitmap = *created;
                }
                if (!bitmap) break;
                made.push_back(bitmap);
                layer.select_object(memory_dcs[data.ConsumeIntegralInRange<std::size_t>(0, 1)],
                                    bitmap);
                break;
            }
            case 8: {
                const std::u16string units = text(data);
                std::vector<int> partial(units.size());
                int fit = 0;
                SIZE extent{};
                layer.get_text_extent_ex_point(dc, units, coordinate(data), &fit, partial.data(),
                                               &extent);
                if (fit < 0 || fit > static_cast<int>(units.size())) __builtin_trap();
                break;
            }
            default:
                layer.delete_object(made.empty() ? nullptr : made.back());
                break;
        }
        for (const auto& g : guarded) g->check();
    }

    for (const HDC dc : dcs) layer.delete_dc(dc);
    for (const HGDIOBJ object : made) layer.delete_object(object);
    return 0;
}
