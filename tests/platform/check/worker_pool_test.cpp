// The check's worker pool: every task delivered once, in the tasks' order however the workers
// finish, and a task whose worker dies delivered as lost in its place.
#include "platform/check/worker_pool.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <optional>

#include <set>
#include <string>
#include <vector>

namespace {

struct PoolCase {
    const char* label;
    std::size_t tasks;
    unsigned workers;
    std::set<std::size_t> dying;  // tasks whose worker dies in them
    bool none_left = false;       // every worker dies: the tasks nobody took are lost too
};

class WorkerPoolCases : public testing::TestWithParam<PoolCase> {};

TEST_P(WorkerPoolCases, DeliversEveryTaskInOrder) {
    const PoolCase& c = GetParam();
    std::vector<std::size_t> indexes;
    std::vector<std::string> lines;
    platform::check::run_pool(
        c.tasks, c.workers,
        [&](std::size_t index) {
            if (c.dying.contains(index)) _exit(9);
            // Later tasks finish sooner, so that lines come back out of order.
            volatile std::size_t spin = 0;
            for (std::size_t i = 0; i < (c.tasks - index) * 20000; ++i) spin = spin + i;
            return "done " + std::to_string(index) + "\nsecond line";
        },
        [](std::size_t index) { return "lost " + std::to_string(index); },
        [&](std::size_t index, std::string line) {
            indexes.push_back(index);
            lines.push_back(std::move(line));
        });

    ASSERT_EQ(indexes.size(), c.tasks);
    for (std::size_t i = 0; i < c.tasks; ++i) {
        EXPECT_EQ(indexes[i], i);
        // A task's line comes back as one line.
        const bool lost = c.none_left || c.dying.contains(i);
        const std::string expected =
            lost ? "lost " + std::to_string(i) : "done " + std::to_string(i) + " second line";
        EXPECT_EQ(lines[i], expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Pools, WorkerPoolCases,
                         testing::Values(PoolCase{"one_worker", 5, 1, {}},
                                         PoolCase{"more_tasks_than_can_wait", 200, 3, {}},
                                         PoolCase{"more_workers_than_tasks", 3, 8, {}},
                                         PoolCase{"a_worker_dies", 40, 4, {7}},
                                         PoolCase{"every_worker_dies", 12, 3, {0, 1, 2}, true},
                                         PoolCase{"the_only_worker_dies_first", 6, 1, {0}, true}),
                         [](const testing::TestParamInfo<PoolCase>& info) {
                             return std::string(info.param.label);
                         });

// What the parent holds waits for one task at most: the first task is delivered while most of
// the others have not begun, so a long fleet is reported as it goes and is never held whole.
TEST(WorkerPool, DeliversTheFirstTaskBeforeTheLastHasBegun) {
    void* shared = mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* begun = new (shared) std::atomic<std::size_t>(0);
    constexpr std::size_t tasks = 100;
    std::optional<std::size_t> begun_at_first;
    platform::check::run_pool(
        tasks, 2,
        [&](std::size_t index) {
            begun->fetch_add(1);
            return std::to_string(index);
        },
        [](std::size_t index) { return "lost " + std::to_string(index); },
        [&](std::size_t index, std::string) {
            if (index == 0) begun_at_first = begun->load();
        });
    ASSERT_TRUE(begun_at_first);
    EXPECT_LT(*begun_at_first, tasks / 2);
    EXPECT_EQ(begun->load(), tasks);
    munmap(shared, sizeof(std::atomic<std::size_t>));
}

}  // namespace
