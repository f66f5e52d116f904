/*
 * Forwards the Win32 sleep and tick calls to the current panel's clock.
 */
#include <windows.h>

#include "platform/clock/clock.h"
#include "platform/panel/panel.h"

void Sleep(DWORD dwMilliseconds) {
    platform::current_panel().clock().sleep(dwMilliseconds);
}

DWORD GetTickCount() {
    return platform::current_panel().clock().tick_count();
}
