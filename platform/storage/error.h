#pragma once

#include "platform/result.h"

#include "platform/win32_error.h"

namespace platform::storage {

// What went wrong in a storage operation. The values are the core library's error codes, so the
// facade hands them on unchanged.
enum class Error : DWORD {
    none = ERROR_SUCCESS,
    file_not_found = ERROR_FILE_NOT_FOUND,
    path_not_found = ERROR_PATH_NOT_FOUND,
    too_many_open_files = ERROR_TOO_MANY_OPEN_FILES,
    access_denied = ERROR_ACCESS_DENIED,
    invalid_handle = ERROR_INVALID_HANDLE,
    not_enough_memory = ERROR_NOT_ENOUGH_MEMORY,
    write_protect = ERROR_WRITE_PROTECT,
    not_ready = ERROR_NOT_READY,
    general_failure = ERROR_GEN_FAILURE,
    sharing_violation = ERROR_SHARING_VIOLATION,
    not_supported = ERROR_NOT_SUPPORTED,
    file_exists = ERROR_FILE_EXISTS,
    invalid_parameter = ERROR_INVALID_PARAMETER,
    disk_full = ERROR_DISK_FULL,
    invalid_name = ERROR_INVALID_NAME,
    folder_not_empty = ERROR_DIR_NOT_EMPTY,
    already_exists = ERROR_ALREADY_EXISTS,
    name_too_long = ERROR_FILENAME_EXCED_RANGE,
    no_more_files = ERROR_NO_MORE_FILES,
    not_a_folder = 267,  // the core library's ERROR_DIRECTORY
};

// A value or the reason there is none. E is Error inside the storage, a text where a person
// reads the reason (opening a backend).
template <class T, class E = Error>
using Result = platform::Result<T, E>;

}  // namespace platform::storage
