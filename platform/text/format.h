#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The panel's wide printf, as the C library of the device's era has it. %s and %ls take a UTF-16
// string, %hs and %S a byte string whose bytes each become one character (as the C library's
// "C" locale reads them); %c takes a UTF-16 unit, %hc and %C a byte. Also %d %i %u %o %x %X %p
// %e %E %f %g %G %n %%, the flags - + space # 0, width and precision (either may be *), and the
// sizes h, l, ll, I32 and I64, and F and N, which are ignored. l means 32 bits, as long is on
// the panel. An exponent has at least three digits. A conversion it does not know prints its
// character alone; one cut off by the format's end prints nothing.
std::u16string format(std::u16string_view format, std::va_list args);

// The text, and whether the format held only conversions the library knows, each whole: the
// checked variants (swprintf_s, _snwprintf_s) refuse any other as an invalid parameter.
struct Formatted {
    std::u16string text;
    bool well_formed;
};
Formatted format_checked(std::u16string_view format, std::va_list args);

// How the printf family's variants hand a formatted text to the caller's buffer.

// The text and its terminator; returns the length.
int store_unbounded(char16_t* buffer, std::u16string_view text);

// What a checked variant (swprintf_s, _snwprintf_s) did with a text.
struct CheckedStore {
    int written;  // the length stored, or -1
    int error;    // ERANGE when the text did not fit, for the invalid-parameter handler; else 0
};

// The text and its terminator in a buffer of size characters (size > 0). A limit below size
// stores at most limit characters, and gives -1 when the text is longer; truncate_to_fit stores
// what fits, and gives -1 when that is not all. With any other limit a text that does not fit
// empties the buffer and is an error.
CheckedStore store_checked(char16_t* buffer, std::size_t size, std::size_t limit,
                           std::u16string_view text);

// The text, terminated when there is room, and its length; a longer text is cut to capacity
// characters with no terminator and gives -1.
int store_truncated(char16_t* buffer, std::size_t capacity, std::u16string_view text);

}  // namespace platform::text
