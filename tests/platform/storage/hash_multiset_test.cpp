// The compact set of name hashes behind a folder's case index, against a node-based multiset.
#include "platform/storage/host/hash_multiset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>

namespace {

using platform::storage::host::HashMultiset;

// Few distinct hashes in a small table: runs that wrap past the table's end, duplicates, and
// removals from the middle of a run are all common.
TEST(HashMultiset, AgreesWithANodeSetThroughInsertsAndRemovals) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> pick(0, 40);
    for (std::size_t reserved : {0u, 3u, 100u}) {
        HashMultiset set;
        set.reset(reserved);
        std::unordered_multiset<std::uint64_t> expected;
        for (int step = 0; step < 4000; ++step) {
            // A hash far from the others shares the low bits of one of them.
            const std::uint64_t hash = pick(random) * 0x0001000000000001u;
            if (random() % 5 < 3) {
                set.insert(hash);
                expected.insert(hash);
            } else {
                set.erase_one(hash);
                if (const auto found = expected.find(hash); found != expected.end()) {
                    expected.erase(found);
                }
            }
            ASSERT_EQ(set.size(), expected.size()) << "step " << step;
            for (std::uint64_t k = 0; k <= 40; ++k) {
                const std::uint64_t probe = k * 0x0001000000000001u;
                ASSERT_EQ(set.contains(probe), expected.contains(probe))
                    << "step " << step << ", hash " << probe;
            }
        }
    }
}

TEST(HashMultiset, GrowsPastWhatWasReservedAndEmptiesOnReset) {
    HashMultiset set;
    set.reset(4);
    for (std::uint64_t hash = 0; hash < 5000; ++hash) set.insert(hash * 0x9E37u);
    EXPECT_EQ(set.size(), 5000u);
    for (std::uint64_t hash = 0; hash < 5000; ++hash) EXPECT_TRUE(set.contains(hash * 0x9E37u));
    EXPECT_FALSE(set.contains(5000 * 0x9E37u));
    set.reset(10);
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(0));
    EXPECT_FALSE(set.contains(0x9E37u));
}

TEST(HashMultiset, AnEmptySetHoldsNothingAndTakesRemovals) {
    HashMultiset set;
    EXPECT_FALSE(set.contains(0));
    set.erase_one(0);
    EXPECT_EQ(set.size(), 0u);
    set.insert(0);
    EXPECT_TRUE(set.contains(0));
}

}  // namespace
