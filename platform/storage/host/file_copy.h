#pragma once

#include "platform/storage/fault_plan.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::storage::host {

// Copies length bytes at offset from one file to the same place in another: inside the kernel
// where it can. A file that shrank meanwhile ends early.
int copy_range(int from, int to, std::uint64_t offset, std::uint64_t length, FaultPlan* plan);

// Copies a file of the given status from its start into an empty one, keeping its holes: only
// the ranges that hold data are copied, and the length is set at the end.
int copy_bytes(int from, int to, const struct stat& status, FaultPlan* plan);

// Whether two files hold the same bytes up to size; a read that fails tells they differ. Files
// larger than a small stack buffer are read in large steps into room, grown once and kept.
bool same_bytes(int left, int right, std::uint64_t size, std::vector<std::byte>& room);

}  // namespace platform::storage::host
