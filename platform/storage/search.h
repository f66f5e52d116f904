#pragma once

#include "platform/storage/entry.h"
#include "platform/storage/listing.h"
#include "platform/storage/wildcard.h"

#include <memory>
#include <optional>

namespace platform::storage {

// The entries of a folder that a search pattern matches, each read from the backend only when
// the search reaches it. A search without a wildcard hands out every entry of its listing.
class Search {
public:
    Search(std::unique_ptr<Listing> listing, std::optional<Wildcard> wildcard)
        : m_listing(std::move(listing)), m_wildcard(std::move(wildcard)) {}

    // Moves to the next matching entry in a later request than the one that began the search;
    // false past the last.
    bool advance();
    // The entry the search last reached.
    const Entry& current() const { return m_current; }

private:
    friend class Storage;
    // Within the request that began the search.
    bool step();

    std::unique_ptr<Listing> m_listing;
    std::optional<Wildcard> m_wildcard;
    Entry m_current;
};

}  // namespace platform::storage
