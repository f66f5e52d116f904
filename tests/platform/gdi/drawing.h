#pragma once

// Helpers for the drawing layer's tests: memory DCs on bitmaps, and looking at their pixels.
#include "platform/gdi/gdi.h"

#include <wingdi.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace gdi_testing {

inline platform::gdi::DisplaySettings display(int bits_per_pixel = 32) {
    platform::gdi::DisplaySettings settings;
    settings.bits_per_pixel = bits_per_pixel;
    return settings;
}

// A memory DC with a bitmap of its own, filled with one colour.
struct Canvas {
    Canvas(platform::gdi::Gdi& gdi, int width, int height, COLORREF color);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    platform::gdi::Surface& surface() const;
    COLORREF at(int x, int y) const;  // the pixel as COLORREF

    platform::gdi::Gdi& gdi;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// The pixels that differ from a colour, and where they lie.
struct Ink {
    int count = 0;
    platform::gdi::Rect bounds;  // empty when count is 0
};
Ink ink(const platform::gdi::Surface& surface, COLORREF background);

// A LOGFONTW with a face name, height and weight (quality antialiased unless told).
LOGFONTW logfont(std::u16string_view face, int height, int weight = FW_NORMAL,
                 BYTE quality = ANTIALIASED_QUALITY);

// Selects a new font into the DC for its lifetime and deletes it afterwards.
struct SelectedFont {
    SelectedFont(platform::gdi::Gdi& gdi, HDC dc, const LOGFONTW& font);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    platform::gdi::Gdi& gdi;
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

SIZE extent(platform::gdi::Gdi& gdi, HDC dc, std::u16string_view text);

}  // namespace gdi_testing
