#include <windows.h>

#include "platform/memory/address_space.h"
#include "platform/panel/panel.h"

namespace memory = platform::memory;

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
    const memory::Result<void*> region = platform::current_panel().address_space().allocate(
        lpAddress, dwSize, flAllocationType, flProtect);
    if (region) return *region;
    SetLastError(memory::win32_error(region.error()));
    return nullptr;
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
    const memory::Error error =
        platform::current_panel().address_space().free(lpAddress, dwSize, dwFreeType);
    if (error == memory::Error::none) return TRUE;
    SetLastError(memory::win32_error(error));
    return FALSE;
}
