#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The checked copies of the C library. They return 0 or an errno value and, when they fail
// after seeing a usable destination, leave it empty (terminator first).

// What STRUNCATE means: the copy was cut to fit.
inline constexpr int copy_truncated = 80;
// Passed as the count of checked_copy_prefix, what _TRUNCATE means: copy what fits.
inline constexpr std::size_t truncate_to_fit = static_cast<std::size_t>(-1);

// src and its terminator; ERANGE when they don't fit.
int checked_copy(char16_t* dest, std::size_t capacity, const char16_t* src);

// At most count characters of src, then a terminator. A count of 0 needs no src; with no dest
// and no capacity either, it is no error.
int checked_copy_prefix(char16_t* dest, std::size_t capacity, const char16_t* src,
                        std::size_t count);

// src after the string already in dest; EINVAL when dest holds no terminator.
int checked_append(char16_t* dest, std::size_t capacity, const char16_t* src);

// count bytes, overlap allowed; when they don't fit, dest is zeroed and ERANGE returned.
int checked_move(void* dest, std::size_t dest_size, const void* src, std::size_t count);

// The blanks of the C library's "C" locale: space, tab, and line feed through carriage return.
bool is_blank(char16_t unit);

// The decimal number at the start of text after blanks, with an optional sign; 0 when there is
// none, and the nearest int when it is out of range.
int parse_leading_int(std::u16string_view text);

// Replaces each occurrence of from, left to right, with to; returns how many were replaced.
int replace_all(std::u16string& text, std::u16string_view from, std::u16string_view to);

}  // namespace platform::text
