#pragma once

#include "platform/result.h"

#include <string>

namespace platform::resources {

// Why a resource could not be read, as one line a person can act on.
using Error = std::string;

template <class T>
using Result = platform::Result<T, Error>;

}  // namespace platform::resources
