#include "platform/text/case_fold.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace platform::text {
namespace {

bool is_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xE000;
}

#ifdef _WIN32
// The Windows build maps with the system's own tables, as the device's program would.
char16_t system_mapped(char16_t unit, DWORD mapping) {
    const wchar_t from = static_cast<wchar_t>(unit);
    wchar_t to = from;
    if (LCMapStringW(LOCALE_INVARIANT, mapping, &from, 1, &to, 1) != 1) return unit;
    return is_surrogate(static_cast<char16_t>(to)) ? unit : static_cast<char16_t>(to);
}

char16_t system_lower(char16_t unit) {
    return system_mapped(unit, LCMAP_LOWERCASE);
}

char16_t system_upper(char16_t unit) {
    return system_mapped(unit, LCMAP_UPPERCASE);
}
#else
// The C library's Unicode case tables, reached through a locale of their own so that nothing
// depends on the process's current locale.
class UnicodeLocale {
public:
    UnicodeLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
        if (m_locale == locale_t{}) {
            std::fputs("vantrel: the C.UTF-8 locale is missing; case mapping needs it\n", stderr);
            std::abort();
        }
    }
    ~UnicodeLocale() { freelocale(m_locale); }
    UnicodeLocale(const UnicodeLocale&) = delete;
    UnicodeLocale& operator=(const UnicodeLocale&) = delete;

    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

locale_t unicode_locale() {
    static const UnicodeLocale locale;
    return locale.get();
}

// A few characters map outside the BMP or into a surrogate; those keep their case.
char16_t mapped_or_same(char16_t unit, wint_t mapped) {
    return mapped < 0x10000 && !is_surrogate(static_cast<char16_t>(mapped))
               ? static_cast<char16_t>(mapped)
               : unit;
}

char16_t system_lower(char16_t unit) {
    return mapped_or_same(unit, towlower_l(unit, unicode_locale()));
}

char16_t system_upper(char16_t unit) {
    return mapped_or_same(unit, towupper_l(unit, unicode_locale()));
}
#endif

}  // namespace

char16_t to_lower(char16_t unit) {
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    if (is_surrogate(unit)) return unit;
    return system_lower(unit);
}

char16_t to_upper(char16_t unit) {
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
    if (is_surrogate(unit)) return unit;
    return system_upper(unit);
}

void make_lower(std::span<char16_t> text) {
    for (char16_t& unit : text) unit = to_lower(unit);
}

void make_upper(std::span<char16_t> text) {
    for (char16_t& unit : text) unit = to_upper(unit);
}

std::u16string fold_case(std::u16string_view text) {
    std::u16string folded(text);
    make_lower(folded);
    return folded;
}

int compare_no_case(std::u16string_view left, std::u16string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = int{to_lower(left[i])} - int{to_lower(right[i])};
        if (difference != 0) return difference;
    }
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

}  // namespace platform::text
