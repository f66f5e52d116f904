#pragma once

#include "platform/storage/entry.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform::storage {

// A folder's entries as a backend reads them, one at a time in its enumeration order, so that
// a large folder is never held whole.
class Listing {
public:
    virtual ~Listing() = default;
    // nullopt past the last entry.
    virtual std::optional<Entry> next() = 0;
    // Before reading on in a later request than the one that opened the listing: a backend
    // that holds its folder open checks again that the folder still stands where it stood.
    virtual void resume() {}
};

// Entries already read, handed out in the order given.
class EntryList final : public Listing {
public:
    explicit EntryList(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
    std::optional<Entry> next() override;

private:
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

}  // namespace platform::storage
