#pragma once

#include <wingdi.h>

#include <array>

namespace platform::gdi {
class Gdi;
}

namespace platform::user {

inline constexpr int system_color_count = 27;

// The panel's colour scheme and a brush of each colour, made once for the panel.
class SystemColors {
public:
    explicit SystemColors(gdi::Gdi& gdi);

    // 0 for an index the scheme doesn't have.
    COLORREF color(int index) const;
    HBRUSH brush(int index) const;
    // A class background given as a colour index plus one stands for that colour's brush.
    HBRUSH class_brush(HBRUSH background) const;

private:
    std::array<HBRUSH, system_color_count> m_brushes{};
};

}  // namespace platform::user
