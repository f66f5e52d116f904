#pragma once

#include <cstddef>
#include <optional>

namespace platform::memory {

// Size of one page of the host, the unit in which the panel reserves and protects memory.
std::size_t page_size();

// An anonymous private mapping of whole pages, unmapped when its owner lets it go.
class Mapping {
public:
    // Maps the pages without any access and without reserving swap for them.
    static std::optional<Mapping> reserve(std::size_t size);

    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) = delete;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping();

    std::byte* base() const { return m_base; }
    std::size_t size() const { return m_size; }

    // Gives the pages in [offset, offset + length) the host protection bits (PROT_*).
    bool protect(std::size_t offset, std::size_t length, int protection) const;

private:
    Mapping(std::byte* base, std::size_t size) : m_base(base), m_size(size) {}

    std::byte* m_base;
    std::size_t m_size;
};

}  // namespace platform::memory
