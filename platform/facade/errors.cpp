#include <windows.h>

#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return last_error;
}

void SetLastError(DWORD error) {
    last_error = error;
}

BOOL CloseHandle(HANDLE hObject) {
    if (platform::current_panel().handles().close(hObject)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
