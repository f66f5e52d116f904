#pragma once

#include "platform/result.h"

#include "platform/win32_error.h"

namespace platform::devices {

// Why a device would not open or a driver refused a request. The values are the core library's
// error codes, so the facade hands them on unchanged.
enum class Error : DWORD {
    none = ERROR_SUCCESS,
    file_not_found = ERROR_FILE_NOT_FOUND,
    invalid_handle = ERROR_INVALID_HANDLE,
    not_ready = ERROR_NOT_READY,
    general_failure = ERROR_GEN_FAILURE,
    not_supported = ERROR_NOT_SUPPORTED,
    invalid_parameter = ERROR_INVALID_PARAMETER,
    device_not_available = ERROR_DEVICE_NOT_AVAILABLE,
};

template <class T>
using Result = platform::Result<T, Error>;

}  // namespace platform::devices
