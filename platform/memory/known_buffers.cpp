#include "platform/memory/known_buffers.h"

#include <algorithm>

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

std::optional<std::size_t> KnownBuffers::bytes_from(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto holder = std::find_if(m_ranges.rbegin(), m_ranges.rend(), [at](const auto& range) {
        return at >= range.first && at < range.second;
    });
    if (holder == m_ranges.rend()) return std::nullopt;
    return holder->second - at;
}

}  // namespace platform::memory
