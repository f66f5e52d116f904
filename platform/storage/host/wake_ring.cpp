/*
 * Keeps memory shared with the kernel that holds one standing poll on a descriptor, and reads from
 * it whether the descriptor was woken. The constructor sets the ring up, maps it and submits the
 * poll through arm(); woken() then empties the completion queue and arms again when the kernel has
 * ended the poll. A failure on the way leaves the object without a ring, and woken() then answers
 * true.
 */
#include "platform/storage/host/wake_ring.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform::storage::host {
namespace {

// Room for the wakes of a while between two looks; more wait in the kernel, which keeps them.
constexpr unsigned completions = 16;

template <class T>
T* at(void* base, std::uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

// Asks for no completions, so the call does not wait for one. A signal that interrupts it is no
// failure: the call is made again.
long enter(int ring, unsigned submitted, unsigned flags) {
    for (;;) {
        const long result = syscall(__NR_io_uring_enter, ring, submitted, 0, flags, nullptr, 0);
        if (result >= 0 || errno != EINTR) return result;
    }
}

}  // namespace

WakeRing::WakeRing(int watched) : m_watched(watched) {
    io_uring_params params{};
    params.flags = IORING_SETUP_CQSIZE;
    params.cq_entries = completions;
    const long fd = syscall(__NR_io_uring_setup, 1, &params);
    // Refused by an older kernel, a sysctl or a filter: the descriptor is read on every look.
    if (fd < 0) return;
    Descriptor ring(static_cast<int>(fd));
    if ((params.features & IORING_FEAT_SINGLE_MMAP) == 0) return;
    // One mapping covers both queues, so it must reach the end of whichever ends further on.
    m_rings_size =
        std::max<std::size_t>(params.sq_off.array + params.sq_entries * sizeof(unsigned),
                              params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
    void* rings = mmap(nullptr, m_rings_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                       ring.get(), IORING_OFF_SQ_RING);
    if (rings == MAP_FAILED) return;
    // Set before the second mapping is tried, so that release() unmaps this one if that fails.
    m_rings = rings;
    m_entries_size = params.sq_entries * sizeof(io_uring_sqe);
    void* entries = mmap(nullptr, m_entries_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                         ring.get(), IORING_OFF_SQES);
    if (entries == MAP_FAILED) {
        release();
        return;
    }
    m_entries = entries;
    m_sq_tail = at<unsigned>(m_rings, params.sq_off.tail);
    m_sq_mask = *at<unsigned>(m_rings, params.sq_off.ring_mask);
    m_sq_array = at<unsigned>(m_rings, params.sq_off.array);
    m_sq_flags = at<unsigned>(m_rings, params.sq_off.flags);
    m_cq_head = at<unsigned>(m_rings, params.cq_off.head);
    m_cq_tail = at<unsigned>(m_rings, params.cq_off.tail);
    m_cq_mask = *at<unsigned>(m_rings, params.cq_off.ring_mask);
    m_cqes = at<io_uring_cqe>(m_rings, params.cq_off.cqes);
    // arm() submits through m_ring, so the descriptor must move in first.
    m_ring = std::move(ring);
    if (!arm()) release();
}

WakeRing& WakeRing::operator=(WakeRing&& other) noexcept {
    if (this != &other) {
        release();
        take(other);
    }
    return *this;
}

// Overwrites the mappings held here without unmapping them, so this object must be new or
// released. The other's mapping pointers are cleared, else both would unmap the same memory.
void WakeRing::take(WakeRing& other) {
    m_ring = std::move(other.m_ring);
    m_watched = std::exchange(other.m_watched, -1);
    m_rings = std::exchange(other.m_rings, nullptr);
    m_rings_size = std::exchange(other.m_rings_size, 0);
    m_entries = std::exchange(other.m_entries, nullptr);
    m_entries_size = std::exchange(other.m_entries_size, 0);
    m_sq_tail = other.m_sq_tail;
    m_sq_mask = other.m_sq_mask;
    m_sq_array = other.m_sq_array;
    m_sq_flags = other.m_sq_flags;
    m_cq_head = other.m_cq_head;
    m_cq_tail = other.m_cq_tail;
    m_cq_mask = other.m_cq_mask;
    m_cqes = other.m_cqes;
}

void WakeRing::release() {
    m_ring = Descriptor();
    if (m_entries != nullptr) munmap(m_entries, m_entries_size);
    if (m_rings != nullptr) munmap(m_rings, m_rings_size);
    m_entries = nullptr;
    m_rings = nullptr;
}

bool WakeRing::arm() {
    // Only this side writes the tail, so a plain read will do. It counts on freely and the mask
    // turns it into a slot: with a single entry the mask is 0 and so is the slot.
    const unsigned tail = *m_sq_tail;
    const unsigned index = tail & m_sq_mask;
    auto* entry = static_cast<io_uring_sqe*>(m_entries) + index;
    std::memset(entry, 0, sizeof *entry);
    entry->opcode = IORING_OP_POLL_ADD;
    entry->fd = m_watched;
    // The kernel reads the events as two 16-bit halves, low half first.
    std::uint32_t events = POLLIN;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    events = events << 16 | events >> 16;
#endif
    entry->poll32_events = events;
    // The poll stays armed after a wake, so later wakes need no new submission.
    entry->len = IORING_POLL_ADD_MULTI;
    m_sq_array[index] = index;
    // The release order lets the kernel see the new tail only with the entry already filled in.
    __atomic_store_n(m_sq_tail, tail + 1, __ATOMIC_RELEASE);
    return enter(m_ring.get(), 1, 0) == 1;
}

bool WakeRing::woken() {
    if (!active()) return true;
    bool posted = false;
    bool ended = false;
    bool failed = false;
    for (;;) {
        const unsigned tail = __atomic_load_n(m_cq_tail, __ATOMIC_ACQUIRE);
        unsigned head = *m_cq_head;
        for (; head != tail; ++head) {
            const io_uring_cqe& completion = m_cqes[head & m_cq_mask];
            posted = true;
            // The poll ends with a completion of its own: an error, or the kernel giving up.
            if ((completion.flags & IORING_CQE_F_MORE) == 0) {
                ended = true;
                if (completion.res < 0) failed = true;
            }
        }
        // Hands the slots back once they are read; the kernel may write over them from here on.
        __atomic_store_n(m_cq_head, head, __ATOMIC_RELEASE);
        // More than the ring holds wait in the kernel until asked for.
        if ((__atomic_load_n(m_sq_flags, __ATOMIC_ACQUIRE) & IORING_SQ_CQ_OVERFLOW) == 0) break;
        if (enter(m_ring.get(), 0, IORING_ENTER_GETEVENTS) < 0) {
            failed = true;
            break;
        }
    }
    // Arming again checks the descriptor at once, so a wake between the end of the old poll and
    // the new one still posts.
    if (failed || (ended && !arm())) release();
    return posted || !active();
}

}  // namespace platform::storage::host
