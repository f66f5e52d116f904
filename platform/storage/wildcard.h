#pragma once

#include <string>
#include <string_view>

namespace platform::storage {

// The last component of a search pattern. Case is ignored; '*' stands for any run of
// characters, '?' for exactly one; a pattern ending in ".*" also takes names without that dot,
// so "*.*" matches every name.
class Wildcard {
public:
    explicit Wildcard(std::u16string_view pattern);

    bool matches(std::u16string_view name) const;
    // A pattern without '*' or '?' names one entry and needs no folder scan.
    bool is_literal() const { return m_literal; }

private:
    std::u16string m_pattern;  // case-folded
    bool m_literal;
};

}  // namespace platform::storage
