#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::storage::host {

// 64-bit hashes, each as often as inserted, in one open-addressed table of eight bytes a slot
// kept at most seven eighths full: about ten bytes a hash, where a node-based set takes forty.
class HashMultiset {
public:
    // Empties the set and makes room for count hashes.
    void reset(std::size_t count);
    void insert(std::uint64_t hash);
    // Takes away one of the hash, if there is one.
    void erase_one(std::uint64_t hash);
    bool contains(std::uint64_t hash) const;
    std::size_t size() const { return m_size; }

private:
    // The slot's key: never 0, which marks a free slot. Two hashes sharing a key only make
    // contains answer yes for both.
    static std::uint64_t key(std::uint64_t hash) { return hash == 0 ? 1 : hash; }
    std::size_t home(std::uint64_t key) const;
    // The slot holding the key, or the free slot where a search for it ends.
    std::size_t probe(std::uint64_t key) const;
    void grow_to(std::size_t slots);

    std::vector<std::uint64_t> m_slots;  // a power of two of them, or none
    unsigned m_shift = 64;               // 64 less the bits of a slot's number
    std::size_t m_size = 0;
};

}  // namespace platform::storage::host
