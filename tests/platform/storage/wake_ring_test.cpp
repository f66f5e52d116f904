// The ring that tells of a descriptor's wakes without a system call, on a pipe written to.
#include "platform/storage/host/wake_ring.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::storage::Descriptor;
using platform::storage::host::WakeRing;

class WakeRingTest : public ::testing::Test {
protected:
    WakeRingTest() {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
            reading = Descriptor(ends[0]);
            writing = Descriptor(ends[1]);
        }
    }

    void write_byte() { ASSERT_EQ(write(writing.get(), "x", 1), 1); }

    Descriptor reading;
    Descriptor writing;
};

TEST_F(WakeRingTest, TellsEachWakeOnceAndNothingBetween) {
    ASSERT_TRUE(reading.valid());
    WakeRing ring(reading.get());
    if (!ring.active()) GTEST_SKIP() << "the host grants no ring";
    EXPECT_FALSE(ring.woken());
    write_byte();
    EXPECT_TRUE(ring.woken());
    // Still readable, but not woken again.
    EXPECT_FALSE(ring.woken());
    write_byte();
    EXPECT_TRUE(ring.woken());
    EXPECT_FALSE(ring.woken());
}

TEST_F(WakeRingTest, MoreWakesThanTheRingHoldsAreToldAndTheNextToo) {
    ASSERT_TRUE(reading.valid());
    WakeRing ring(reading.get());
    if (!ring.active()) GTEST_SKIP() << "the host grants no ring";
    for (int i = 0; i < 100; ++i) write_byte();
    EXPECT_TRUE(ring.woken());
    std::array<char, 128> drained;
    ASSERT_EQ(read(reading.get(), drained.data(), drained.size()), 100);
    // The kernel may give up a poll whose completions overflowed; watched anew, the pipe was
    // still full, which may be told once more.
    ring.woken();
    EXPECT_FALSE(ring.woken());
    write_byte();
    EXPECT_TRUE(ring.woken());
}

TEST_F(WakeRingTest, MovedRingKeepsTelling) {
    ASSERT_TRUE(reading.valid());
    WakeRing first(reading.get());
    if (!first.active()) GTEST_SKIP() << "the host grants no ring";
    WakeRing moved(std::move(first));
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(first.woken());
    EXPECT_FALSE(moved.woken());
    write_byte();
    EXPECT_TRUE(moved.woken());
}

}  // namespace
