#include <windows.h>
#include <pm.h>

#include "platform/panel/panel.h"
#include "platform/power/power.h"

DWORD SetSystemPowerState(LPCWSTR pwsSystemState, DWORD StateFlags, DWORD Options) {
    return platform::current_panel().power().set_system_power_state(pwsSystemState, StateFlags,
                                                                    Options);
}
