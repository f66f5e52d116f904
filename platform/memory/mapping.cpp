#include "platform/memory/mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace platform::memory {

std::size_t page_size() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::optional<Mapping> Mapping::reserve(std::size_t size) {
    void* base = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return std::nullopt;
    return Mapping(static_cast<std::byte*>(base), size);
}

Mapping::Mapping(Mapping&& other) noexcept
    : m_base(std::exchange(other.m_base, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

Mapping::~Mapping() {
    if (m_base != nullptr) munmap(m_base, m_size);
}

bool Mapping::protect(std::size_t offset, std::size_t length, int protection) const {
    return mprotect(m_base + offset, length, protection) == 0;
}

}  // namespace platform::memory
