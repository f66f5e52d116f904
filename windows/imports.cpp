// The routed calls reach the device part the way the system's calls are reached: the Windows
// headers declare them imported, so the launcher and the framework call them through a pointer
// named __imp_ and the name. The device part's own definitions are given those pointers here.
#include <windows.h>

#include <shellapi.h>

#include <devicebase.h>

#define VANTREL_ROUTED(system_name, own_name)        \
    extern "C" decltype(::system_name) own_name;     \
    extern "C" decltype(&own_name) __imp_##own_name; \
    decltype(&own_name) __imp_##own_name = &own_name;

VANTREL_ROUTED(CreateFileW, DeviceCreateFileW)
VANTREL_ROUTED(DeviceIoControl, DeviceDeviceIoControl)
VANTREL_ROUTED(CloseHandle, DeviceCloseHandle)
VANTREL_ROUTED(WriteFile, DeviceWriteFile)
VANTREL_ROUTED(FindFirstFileW, DeviceFindFirstFileW)
VANTREL_ROUTED(CopyFileW, DeviceCopyFileW)
VANTREL_ROUTED(MoveFileW, DeviceMoveFileW)
VANTREL_ROUTED(CreateDirectoryW, DeviceCreateDirectoryW)
VANTREL_ROUTED(Sleep, DeviceSleep)
VANTREL_ROUTED(ShellExecuteExW, DeviceShellExecuteExW)
VANTREL_ROUTED(MessageBoxW, DeviceMessageBoxW)
VANTREL_ROUTED(DialogBoxParamW, DeviceDialogBoxParamW)
VANTREL_ROUTED(DialogBoxIndirectParamW, DeviceDialogBoxIndirectParamW)
VANTREL_ROUTED(VirtualAlloc, DeviceVirtualAlloc)
VANTREL_ROUTED(VirtualFree, DeviceVirtualFree)
VANTREL_ROUTED(WideCharToMultiByte, DeviceWideCharToMultiByte)
