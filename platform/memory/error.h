#pragma once

#include "platform/result.h"

#include "platform/win32_error.h"

namespace platform::memory {

// Why the address space refused a request. The values are the core library's error codes, so the
// facade hands them on unchanged.
enum class Error : DWORD {
    none = ERROR_SUCCESS,
    not_enough_memory = ERROR_NOT_ENOUGH_MEMORY,
    invalid_parameter = ERROR_INVALID_PARAMETER,
};

template <class T>
using Result = platform::Result<T, Error>;

}  // namespace platform::memory
