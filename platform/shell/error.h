#pragma once

#include "platform/win32_error.h"

namespace platform::shell {

// Why the shell started nothing. The values are the core library's error codes, so the facade
// hands them on unchanged.
enum class Error : DWORD {
    none = ERROR_SUCCESS,
    file_not_found = ERROR_FILE_NOT_FOUND,
    invalid_parameter = ERROR_INVALID_PARAMETER,
};

}  // namespace platform::shell
