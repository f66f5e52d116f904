#include <windows.h>

#include "platform/memory/address_space.h"
#include "platform/memory/known_buffers.h"
#include "platform/panel/panel.h"

namespace memory = platform::memory;

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
    const memory::Result<void*> region = platform::current_panel().address_space().allocate(
        lpAddress, dwSize, flAllocationType, flProtect);
    if (region) return *region;
    SetLastError(platform::win32_error(region.error()));
    return nullptr;
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
    const memory::Error error =
        platform::current_panel().address_space().free(lpAddress, dwSize, dwFreeType);
    if (error == memory::Error::none) return TRUE;
    SetLastError(platform::win32_error(error));
    return FALSE;
}

// Blocks are fixed, as the device's only kind: a movable one is refused.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    if ((uFlags & ~static_cast<UINT>(LMEM_ZEROINIT)) != LMEM_FIXED) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* block = platform::current_panel().known_buffers().allocate(uBytes);
    if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem) {
    if (hMem == nullptr || platform::current_panel().known_buffers().release(hMem)) return nullptr;
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
}
