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
    if (platform::devices::is_device_name(lpFileName)) {
        auto device = panel.devices().open(lpFileName, dwDesiredAccess, dwShareMode, panel.trace());
        return device ? panel.handles().insert(std::move(device)) : INVALID_HANDLE_VALUE;
    }
    auto opened = platform::storage::open_file_object(panel.storage(), panel.trace(), lpFileName,
                                                      dwDesiredAccess, dwShareMode,
                                                      dwCreationDisposition, dwFlagsAndAttributes);
    if (!opened) {
        SetLastError(platform::storage::win32_error(opened.error()));
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(opened->found_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return panel.handles().insert(std::move(opened->object));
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
