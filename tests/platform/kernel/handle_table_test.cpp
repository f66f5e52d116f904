#include "platform/gdi/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

using platform::gdi::HandleTable;

TEST(HandleTable, HandsOutIncreasingHandlesFromTheFirst) {
    HandleTable<int> table(0x1002, 4);
    EXPECT_EQ(table.insert(1), 0x1002u);
    EXPECT_EQ(table.insert(2), 0x1006u);
    EXPECT_EQ(table.find(0x1004), nullptr);
    EXPECT_EQ(table.find(0x1000), nullptr);
    EXPECT_EQ(table.find(0x100A), nullptr);
}

// Against a plain map over a long run of inserts and erases (erasing more than half at times,
// so the table drops its erased entries several times): every handle ever given finds what the
// map holds, an erased one finds nothing and cannot be erased again, and a value keeps its
// address while others come and go.
TEST(HandleTable, AgreesWithAMapAndKeepsValuesInPlace) {
    HandleTable<int> table(0x1000, 4);
    std::map<std::uintptr_t, const int*> live;
    std::vector<std::uintptr_t> issued;
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const bool erase_phase = (step / 500) % 2 == 1;
        if (!live.empty() && random() % 4 < (erase_phase ? 3u : 1u)) {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            EXPECT_TRUE(table.erase(it->first));
            EXPECT_FALSE(table.erase(it->first));
            live.erase(it);
        } else {
            const std::uintptr_t handle = table.insert(step);
            issued.push_back(handle);
            live.emplace(handle, table.find(handle));
        }
        ASSERT_EQ(table.size(), live.size());
    }
    for (const std::uintptr_t handle : issued) {
        const auto it = live.find(handle);
        EXPECT_EQ(table.find(handle), it == live.end() ? nullptr : it->second) << handle;
    }
}

}  // namespace
