#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace platform::gdi {

// Hands out memory already zeroed by calloc and leaves elements made without a value as they
// are, so a new surface is black without a pass over its bytes: calloc takes fresh pages from
// the system, which are zero until something draws on them, and only those pages are touched.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    explicit ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }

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
