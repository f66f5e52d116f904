#include "platform/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using platform::HandleTable;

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

// A value whose end erases another of the table finds the table whole, here while the erase it
// makes drops the erased entries and moves the rest: what is left is as if the two had been
// erased one after the other.
TEST(HandleTable, AValueMayEraseAnotherAsItGoes) {
    struct Closer {
        HandleTable<Closer>* table;
        int id;
        std::uintptr_t also = 0;
        Closer(HandleTable<Closer>* owner, int number) : table(owner), id(number) {}
        Closer(Closer&& other) noexcept
            : table(other.table), id(other.id), also(std::exchange(other.also, 0)) {}
        Closer& operator=(Closer&&) = delete;
        ~Closer() {
            if (also != 0) table->erase(also);
        }
    };
    HandleTable<Closer> table(0x100, 4);
    const std::uintptr_t first = table.insert(Closer(&table, 1));
    const std::uintptr_t closing = table.insert(Closer(&table, 2));
    const std::uintptr_t second = table.insert(Closer(&table, 3));
    const std::uintptr_t closed = table.insert(Closer(&table, 4));
    const std::uintptr_t kept = table.insert(Closer(&table, 5));
    table.find(closing)->also = closed;
    ASSERT_TRUE(table.erase(first));
    ASSERT_TRUE(table.erase(second));
    ASSERT_TRUE(table.erase(closing));
    EXPECT_EQ(table.find(closing), nullptr);
    EXPECT_EQ(table.find(closed), nullptr);
    ASSERT_NE(table.find(kept), nullptr);
    EXPECT_EQ(table.find(kept)->id, 5);
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
