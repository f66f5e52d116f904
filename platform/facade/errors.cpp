#include <windows.h>

#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/file_object.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return last_error;
}

void SetLastError(DWORD error) {
    last_error = error;
}

// A file's last bytes reach the storage as it closes: a close that fails says why, though the
// handle is gone all the same.
BOOL CloseHandle(HANDLE hObject) {
    using platform::storage::Error;
    platform::kernel::HandleTable& handles = platform::current_panel().handles();
    auto* file = handles.find_as<platform::storage::FileObject>(hObject);
    const Error closed = file != nullptr ? file->close() : Error::none;
    if (!handles.close(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (closed == Error::none) return TRUE;
    SetLastError(platform::win32_error(closed));
    return FALSE;
}
