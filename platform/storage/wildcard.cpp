#include "platform/storage/wildcard.h"

#include "platform/text/case_fold.h"

namespace platform::storage {
namespace {

// Both texts case-folded. A '*' that fails is retried one character further, never earlier
// stars, which keeps the match linear in the product of the lengths.
bool match_folded(std::u16string_view pattern, std::u16string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            star_name = n;
        } else if (star != std::u16string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

Wildcard::Wildcard(std::u16string_view pattern)
    : m_pattern(text::fold_case(pattern)),
      m_literal(pattern.find_first_of(u"*?") == std::u16string_view::npos) {}

bool Wildcard::matches(std::u16string_view name) const {
    const std::u16string folded = text::fold_case(name);
    if (match_folded(m_pattern, folded)) return true;
    const std::u16string_view pattern = m_pattern;
    return pattern.ends_with(u".*") && match_folded(pattern.substr(0, pattern.size() - 2), folded);
}

}  // namespace platform::storage
