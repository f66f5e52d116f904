#pragma once

// The framework's text is UTF-16 on every build, in 16-bit units: char16_t on the panel, where
// TCHAR is the platform's own, and wchar_t in the Windows build, over the system's headers. The
// text routines of platform/text take char16_t; these views hand the framework's units to them
// and take their results back without a copy. The Windows build compiles the framework with
// -fno-strict-aliasing, the two unit types being distinct there.
#include <windef.h>

#include <span>
#include <string>
#include <string_view>

namespace platform::framework {

static_assert(sizeof(TCHAR) == sizeof(char16_t));

using Units = std::basic_string_view<TCHAR>;
using UnitString = std::basic_string<TCHAR>;

inline std::u16string_view as_utf16(Units units) {
    return {reinterpret_cast<const char16_t*>(units.data()), units.size()};
}

inline std::span<char16_t> as_utf16(std::span<TCHAR> units) {
    return {reinterpret_cast<char16_t*>(units.data()), units.size()};
}

inline Units as_units(std::u16string_view text) {
    return {reinterpret_cast<const TCHAR*>(text.data()), text.size()};
}

}  // namespace platform::framework
