#include "platform/storage/search.h"

#include <utility>

namespace platform::storage {

bool Search::advance() {
    m_listing->resume();
    return step();
}

bool Search::step() {
    while (auto entry = m_listing->next()) {
        if (!m_wildcard || m_wildcard->matches(entry->name)) {
            m_current = std::move(*entry);
            return true;
        }
    }
    return false;
}

}  // namespace platform::storage
