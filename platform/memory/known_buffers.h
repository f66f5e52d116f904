#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::memory {

// Buffers of the program whose end the platform knows, such as a framework string it hands on
// to a common dialog, so that a read that would run past one's end is caught there: on the
// device it would read whatever memory follows.
class KnownBuffers {
public:
    // The buffer is known while this lives.
    class Entry {
    public:
        Entry(KnownBuffers& buffers, const void* begin, std::size_t size);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        KnownBuffers& m_buffers;
        std::pair<std::uintptr_t, std::uintptr_t> m_range;
    };

    // A block of the program's local heap (LocalAlloc), known from its allocation until it is
    // released; its bytes start zeroed. Nothing for a size that cannot be allocated.
    void* allocate(std::size_t size);
    // False for an address that is no block's start.
    bool release(void* block);

    // The bytes of the known buffer or block that holds address, from address to its end;
    // nothing when address lies in none.
    std::optional<std::size_t> bytes_from(const void* address) const;

private:
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> m_ranges;  // [begin, end)
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };
    std::map<std::uintptr_t, Block> m_blocks;  // by their first byte
};

}  // namespace platform::memory
