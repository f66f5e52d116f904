#include "platform/memory/known_buffers.h"

#include <algorithm>
#include <new>

namespace platform::memory {

KnownBuffers::Entry::Entry(KnownBuffers& buffers, const void* begin, std::size_t size)
    : m_buffers(buffers),
      m_range(reinterpret_cast<std::uintptr_t>(begin),
              reinterpret_cast<std::uintptr_t>(begin) + size) {
    m_buffers.m_ranges.push_back(m_range);
}

KnownBuffers::Entry::~Entry() {
    auto& ranges = m_buffers.m_ranges;
    ranges.erase(std::find(ranges.rbegin(), ranges.rend(), m_range).base() - 1);
}

void* KnownBuffers::allocate(std::size_t size) {
    // A block of no bytes still has an address of its own.
    std::unique_ptr<std::byte[]> bytes(new (std::nothrow)
                                           std::byte[std::max<std::size_t>(size, 1)]());
    if (!bytes) return nullptr;
    void* block = bytes.get();
    m_blocks.emplace(reinterpret_cast<std::uintptr_t>(block), Block{std::move(bytes), size});
    return block;
}

bool KnownBuffers::release(void* block) {
    return m_blocks.erase(reinterpret_cast<std::uintptr_t>(block)) != 0;
}

std::optional<std::size_t> KnownBuffers::bytes_from(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (auto after = m_blocks.upper_bound(at); after != m_blocks.begin()) {
        const auto& [start, block] = *std::prev(after);
        if (at < start + block.size) return start + block.size - at;
    }
    const auto holder = std::find_if(m_ranges.rbegin(), m_ranges.rend(), [at](const auto& range) {
        return at >= range.first && at < range.second;
    });
    if (holder == m_ranges.rend()) return std::nullopt;
    return holder->second - at;
}

}  // namespace platform::memory
