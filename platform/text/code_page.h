#pragma once

#include <string>
#include <string_view>

namespace platform::text {

struct Encoded {
    std::string bytes;
    bool used_default_char = false;
};

// A code page of the panel: how its byte strings map to UTF-16.
class CodePage {
public:
    // 65001 (UTF-8) and every code page the C library can convert as "CPnnnn".
    static bool supports(unsigned code_page);

    // Precondition: supports(code_page).
    explicit CodePage(unsigned code_page);

    unsigned number() const { return m_number; }

    // A character with no form in the code page becomes default_char; the rest still converts.
    Encoded encode(std::u16string_view text, std::string_view default_char = "?") const;

    // A byte sequence that is no character of the code page becomes U+FFFD.
    std::u16string decode(std::string_view bytes) const;

private:
    unsigned m_number;
    std::string m_converter_name;
};

}  // namespace platform::text
