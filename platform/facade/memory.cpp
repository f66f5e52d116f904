#include <windows.h>

#include "platform/memory/address_space.h"
#include "platform/panel/panel.h"

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
    return platform::current_panel().address_space().allocate(lpAddress, dwSize, flAllocationType,
                                                              flProtect);
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
    return platform::current_panel().address_space().free(lpAddress, dwSize, dwFreeType) ? TRUE
                                                                                         : FALSE;
}
