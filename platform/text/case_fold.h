#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform::text {

// Simple (one code unit to one code unit) case mapping of UTF-16, the way the panel's C library
// lower- and upper-cases text. Surrogates are left as they are.
char16_t to_lower(char16_t unit);
char16_t to_upper(char16_t unit);
void make_lower(std::span<char16_t> text);
void make_upper(std::span<char16_t> text);

// The lower-cased text: two names that differ only in case fold to the same key.
std::u16string fold_case(std::u16string_view text);

// Compares the lower-cased texts unit by unit: negative, zero or positive.
int compare_no_case(std::u16string_view left, std::u16string_view right);

}  // namespace platform::text
