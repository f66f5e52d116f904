#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::check {

// Runs tasks 0..count-1 in `workers` forked processes, each taking the next task as it is free,
// so that one panel's boot never shares a process's panel or memory with another's. A task
// returns one line of text; the lines come back in the tasks' order. A worker that dies leaves its
// task to lost(index); progress(done) is called in the parent as tasks finish.
std::vector<std::string> run_pool(std::size_t count, unsigned workers,
                                  const std::function<std::string(std::size_t index)>& task,
                                  const std::function<std::string(std::size_t index)>& lost,
                                  const std::function<void(std::size_t done)>& progress);

}  // namespace platform::check
