#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Lossless between well-formed UTF-16 and UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::u16string_view text);
std::u16string from_utf8(std::string_view text);

}  // namespace platform::text
