/*
 * Maps system colour indexes to a fixed scheme and keeps one solid brush per index, created up
 * front. The range check guards both lookups, so an index outside 0 to 26 gives 0 or a null brush
 * instead of reading past the array.
 */
#include "platform/user/system_colors.h"

#include "platform/gdi/gdi.h"

#include <winuser.h>

namespace platform::user {
namespace {

constexpr COLORREF scheme(int index) {
    switch (index) {
        case COLOR_BACKGROUND:
            return RGB(0, 96, 128);
        case COLOR_ACTIVECAPTION:
        case COLOR_HIGHLIGHT:
            return RGB(0, 0, 128);
        case COLOR_WINDOW:
        case COLOR_CAPTIONTEXT:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_BTNFACE:
        case COLOR_3DLIGHT:
        case COLOR_STATIC:
            return RGB(192, 192, 192);
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        // Indexes without a case of their own are black, so their brushes exist too.
        default:
            return RGB(0, 0, 0);
    }
}

bool known(int index) {
    return index >= 0 && index < system_color_count;
}

}  // namespace

SystemColors::SystemColors(gdi::Gdi& gdi) {
    for (int index = 0; index < system_color_count; ++index)
        m_brushes[static_cast<std::size_t>(index)] = gdi.create_solid_brush(scheme(index));
}

COLORREF SystemColors::color(int index) const {
    return known(index) ? scheme(index) : 0;
}

HBRUSH SystemColors::brush(int index) const {
    return known(index) ? m_brushes[static_cast<std::size_t>(index)] : nullptr;
}

HBRUSH SystemColors::class_brush(HBRUSH background) const {
    const auto value = reinterpret_cast<std::uintptr_t>(background);
    // COLOR_WINDOW is 5 and arrives as 6, giving the white brush at index 5. Null and real brush
    // handles lie outside 1 to 27 and are returned unchanged.
    if (value >= 1 && value <= system_color_count) return brush(static_cast<int>(value) - 1);
    return background;
}

}  // namespace platform::user
