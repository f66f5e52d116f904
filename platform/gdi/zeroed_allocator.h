#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::gdi {

// Hands out memory already zeroed by calloc and leaves elements made without a value as they
// are, so a new surface is black without a pass over its bytes: calloc takes fresh pages from
// the system, which are zero until something draws on them, and only those pages are touched.
// The memory starts on a cache line, where calloc's is only sure to start on 16 bytes: copies
// between surfaces whose rows both start on lines go faster.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    static constexpr std::size_t line = 64;

    ZeroedAllocator() = default;
    template <class U>
    explicit ZeroedAllocator(const ZeroedAllocator<U>&) {}

    // calloc's block is kept just before the line the memory starts on.
    T* allocate(std::size_t count) {
        if (count > (SIZE_MAX - line - sizeof(void*)) / sizeof(T)) throw std::bad_alloc();
        void* block = std::calloc(count * sizeof(T) + line + sizeof(void*), 1);
        if (!block) throw std::bad_alloc();
        const std::uintptr_t start =
            (reinterpret_cast<std::uintptr_t>(block) + sizeof(void*) + line - 1) & ~(line - 1);
        std::memcpy(reinterpret_cast<void*>(start - sizeof(void*)), &block, sizeof block);
        return reinterpret_cast<T*>(start);
    }
    void deallocate(T* memory, std::size_t) {
        void* block;
        std::memcpy(&block, reinterpret_cast<const std::byte*>(memory) - sizeof(void*),
                    sizeof block);
        std::free(block);
    }

    // Value-initialised elements stay the zeros calloc gave; others are made as asked.
    template <class U>
    void construct(U*) {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform::gdi
