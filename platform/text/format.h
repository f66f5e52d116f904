#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The panel's wide printf. %s and %ls take a UTF-16 string, %hs and %S a byte string whose bytes
// each become one character (as the C library's "C" locale reads them); %c takes a UTF-16 unit,
// %hc and %C a byte. Also %d %i %u %o %x %X %p %e %E %f %g %G %%, the flags - + space # 0,
// width and precision (either may be *), and the sizes h, l, ll and I64. l means 32 bits, as
// long is on the panel. A conversion it does not know is copied as written.
std::u16string format(std::u16string_view format, std::va_list args);

// How the printf family's variants hand a formatted text to the caller's buffer.

// The text and its terminator; returns the length.
int store_unbounded(char16_t* buffer, std::u16string_view text);

// The text and its terminator, or, when they don't fit, an empty buffer and -1.
int store_whole_or_nothing(char16_t* buffer, std::size_t capacity, std::u16string_view text);

// The text, terminated when there is room, and its length; a longer text is cut to capacity
// characters with no terminator and gives -1.
int store_truncated(char16_t* buffer, std::size_t capacity, std::u16string_view text);

}  // namespace platform::text
