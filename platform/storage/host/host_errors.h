#pragma once

#include "platform/storage/descriptor.h"
#include "platform/storage/error.h"
#include "platform/storage/fault_plan.h"

namespace platform::storage::host {

// What a host errno means to the panel, and the errno a fault plan puts in a call's place.

Error from_errno(int error);

// The host's error for a failure that a fault plan puts in a call's place.
int errno_of(Error error);

// 0 when the call may be made, else the errno it fails with.
int struck(FaultPlan* plan, StoreCall call);

// Closes a file written to; 0, or the errno of a close that failed or that the plan fails. The
// descriptor is closed either way.
int close_written(Descriptor& fd, FaultPlan* plan);

// A folder missing on the way makes the path missing, not the file.
Error path_error(int error);

}  // namespace platform::storage::host
