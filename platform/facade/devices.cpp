/*
 * Opens files and devices behind one Win32 call and passes control codes to open devices.
 * CreateFileW decides by the name which of the two it has, and either way the opened object moves
 * into the panel's handle table, which gives the handle returned. DeviceIoControl later finds the
 * device again through that table.
 */
#include <windows.h>

#include "platform/devices/device_name.h"
#include "platform/devices/device_registry.h"
#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/file_object.h"

#include <memory>

namespace {

namespace devices = platform::devices;

HANDLE open_device(platform::Panel& panel, LPCWSTR name, DWORD access, DWORD share) {
    devices::Result<std::unique_ptr<devices::OpenDevice>> device =
        panel.devices().open(name, access, share, panel.trace());
    if (!device) {
        // A refused open gives INVALID_HANDLE_VALUE, not null, so callers must compare with that.
        SetLastError(platform::win32_error(device.error()));
        return INVALID_HANDLE_VALUE;
    }
    return panel.handles().insert(std::move(*device));
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                   HANDLE) {
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    platform::Panel& panel = platform::current_panel();
    // A device's open takes no creation disposition or flags, so those arguments count for files
    // alone.
    if (devices::is_device_name(lpFileName)) {
        return open_device(panel, lpFileName, dwDesiredAccess, dwShareMode);
    }
    auto opened = platform::storage::open_file_object(panel.storage(), panel.trace(), lpFileName,
                                                      dwDesiredAccess, dwShareMode,
                                                      dwCreationDisposition, dwFlagsAndAttributes);
    if (!opened) {
        SetLastError(platform::win32_error(opened.error()));
        return INVALID_HANDLE_VALUE;
    }
    // The last error is set on success too: it is how a caller learns that the file it opened was
    // there before.
    SetLastError(opened->found_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return panel.handles().insert(std::move(opened->object));
}

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED) {
    platform::Panel& panel = platform::current_panel();
    // The typed lookup's result goes on as it is, so the error for a handle that is no device is
    // chosen by io_control.
    const devices::Error error = devices::io_control(
        panel.handles().find_as<devices::OpenDevice>(hDevice),
        {dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize, lpBytesReturned},
        panel.trace());
    if (error == devices::Error::none) return TRUE;
    SetLastError(platform::win32_error(error));
    return FALSE;
}
