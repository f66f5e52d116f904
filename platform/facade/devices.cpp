#include <windows.h>

#include "platform/devices/device_name.h"
#include "platform/devices/device_registry.h"
#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/file_object.h"

#include <memory>

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                   HANDLE) {
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    platform::Panel& panel = platform::current_panel();
    std::unique_ptr<platform::kernel::KernelObject> object =
        platform::devices::is_device_name(lpFileName)
            ? panel.devices().open(lpFileName, dwDesiredAccess, dwShareMode, panel.trace())
            : platform::storage::open_file_object(panel.storage(), lpFileName, dwDesiredAccess,
                                                  dwShareMode, dwCreationDisposition,
                                                  dwFlagsAndAttributes);
    return object ? panel.handles().insert(std::move(object)) : INVALID_HANDLE_VALUE;
}

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED) {
    platform::Panel& panel = platform::current_panel();
    return platform::devices::io_control(
        panel.handles().find_as<platform::devices::OpenDevice>(hDevice),
        {dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize, lpBytesReturned},
        panel.trace());
}
