#include "platform/storage/host/hash_multiset.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace platform::storage::host {
namespace {

constexpr std::size_t min_slots = 16;

// Slots for count keys with an eighth or more of them free.
std::size_t slots_for(std::size_t count) {
    return std::max(min_slots, std::bit_ceil(count + count / 7 + 1));
}

}  // namespace

std::size_t HashMultiset::home(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product depend on every bit of the key.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> m_shift);
}

std::size_t HashMultiset::probe(std::uint64_t key) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = home(key);
    while (m_slots[slot] != 0 && m_slots[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

void HashMultiset::grow_to(std::size_t slots) {
    std::vector<std::uint64_t> old = std::exchange(m_slots, std::vector<std::uint64_t>(slots, 0));
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(slots));
    const std::size_t mask = slots - 1;
    for (const std::uint64_t key : old) {
        if (key == 0) continue;
        std::size_t slot = home(key);
        while (m_slots[slot] != 0) slot = (slot + 1) & mask;
        m_slots[slot] = key;
    }
}

void HashMultiset::reset(std::size_t count) {
    m_slots.clear();
    m_size = 0;
    grow_to(slots_for(count));
}

void HashMultiset::insert(std::uint64_t hash) {
    if (m_slots.size() < slots_for(m_size + 1)) grow_to(slots_for(m_size + 1));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = home(key(hash));
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = key(hash);
    ++m_size;
}

bool HashMultiset::contains(std::uint64_t hash) const {
    return !m_slots.empty() && m_slots[probe(key(hash))] != 0;
}

void HashMultiset::erase_one(std::uint64_t hash) {
    if (m_slots.empty()) return;
    std::size_t hole = probe(key(hash));
    if (m_slots[hole] == 0) return;
    --m_size;
    // Each key after the hole in its run moves into it unless its home lies after the hole,
    // so that every key stays reachable from its home without passing a free slot.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; m_slots[next] != 0; next = (next + 1) & mask) {
        const std::size_t wanted = home(m_slots[next]);
        const bool stays =
            hole <= next ? hole < wanted && wanted <= next : hole < wanted || wanted <= next;
        if (stays) continue;
        m_slots[hole] = m_slots[next];
        hole = next;
    }
    m_slots[hole] = 0;
}

}  // namespace platform::storage::host
