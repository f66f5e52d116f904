#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::check {

// Runs tasks 0..count-1 in `workers` forked processes, so that one panel's boot never shares a
// process's panel or memory with another's. The parent hands each worker one task at a time and
// hands out no task more than a few workers' worth ahead of the first unfinished one, so that
// what waits in the parent to be delivered in order stays bounded, however many tasks there are.
// A task returns one line of text; deliver(index, line) is called in the parent in the tasks'
// order as they finish. A worker that dies leaves its task to lost(index).
void run_pool(std::size_t count, unsigned workers,
              const std::function<std::string(std::size_t index)>& task,
              const std::function<std::string(std::size_t index)>& lost,
              const std::function<void(std::size_t index, std::string line)>& deliver);

}  // namespace platform::check
