#include "platform/storage/listing.h"

#include <utility>

namespace platform::storage {

std::optional<Entry> EntryList::next() {
    if (m_next == m_entries.size()) return std::nullopt;
    return std::move(m_entries[m_next++]);
}

}  // namespace platform::storage
