#pragma once

#include "platform/fault.h"

#include <functional>
#include <optional>

namespace testing_support {

// The fault that call ends with; nothing when it returns.
std::optional<platform::Fault> fault_of(const std::function<void()>& call);

}  // namespace testing_support
