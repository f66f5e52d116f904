#pragma once

// Included before every source of the launcher and of the class framework in the Windows build,
// before any Windows header: the calls the panel answers itself (its drivers) or traces take the
// names of the device part's own (windows/), so that the Windows headers declare those in their
// place and every call of the launcher and the framework reaches them. The device part, compiled
// without this header, calls the system's own.
#define CreateFileW DeviceCreateFileW
#define DeviceIoControl DeviceDeviceIoControl
#define CloseHandle DeviceCloseHandle
#define WriteFile DeviceWriteFile
#define FindFirstFileW DeviceFindFirstFileW
#define CopyFileW DeviceCopyFileW
#define MoveFileW DeviceMoveFileW
#define CreateDirectoryW DeviceCreateDirectoryW
#define Sleep DeviceSleep
#define ShellExecuteExW DeviceShellExecuteExW
#define MessageBoxW DeviceMessageBoxW
#define DialogBoxParamW DeviceDialogBoxParamW
#define DialogBoxIndirectParamW DeviceDialogBoxIndirectParamW
#define VirtualAlloc DeviceVirtualAlloc
#define VirtualFree DeviceVirtualFree
#define WideCharToMultiByte DeviceWideCharToMultiByte
