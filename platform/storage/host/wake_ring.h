#pragma once

#include "platform/storage/descriptor.h"

#include <linux/io_uring.h>

#include <cstddef>

namespace platform::storage::host {

// Tells without a system call whether a descriptor was woken since the last look: the kernel
// posts a completion for each wake (an io_uring multishot poll) to memory it shares with this
// process. A wake posts before the call that caused it returns to this thread, and soon after
// when another thread or process caused it. Without a ring, every look says it may have been.
class WakeRing {
public:
    WakeRing() = default;
    // Watches the descriptor, which must outlive the ring; inactive where the host grants none.
    explicit WakeRing(int watched);
    WakeRing(WakeRing&& other) noexcept { take(other); }
    WakeRing& operator=(WakeRing&& other) noexcept;
    WakeRing(const WakeRing&) = delete;
    WakeRing& operator=(const WakeRing&) = delete;
    ~WakeRing() { release(); }

    bool active() const { return m_ring.valid(); }

    // Whether the descriptor may have been woken since the last call; true without a ring. What
    // the kernel posted is taken, so every wake after this call is told by the next one.
    bool woken();

private:
    bool arm();
    void release();
    void take(WakeRing& other);

    Descriptor m_ring;
    int m_watched = -1;
    void* m_rings = nullptr;
    std::size_t m_rings_size = 0;
    void* m_entries = nullptr;
    std::size_t m_entries_size = 0;
    unsigned* m_sq_tail = nullptr;
    unsigned m_sq_mask = 0;
    unsigned* m_sq_array = nullptr;
    const unsigned* m_sq_flags = nullptr;
    unsigned* m_cq_head = nullptr;
    const unsigned* m_cq_tail = nullptr;
    unsigned m_cq_mask = 0;
    const io_uring_cqe* m_cqes = nullptr;
};

}  // namespace platform::storage::host
