#include "launch/PanelDriver.h"

#include <pm.h>
#include <tchar.h>

const TCHAR ICF_DEVICE_NAME[] = _T("ICF1:");
const TCHAR HTM_DEVICE_NAME[] = _T("HTM1:");
const TCHAR ICF_ERROR_TEXT[] = _T("Cannot Load ICF1:");
const TCHAR ICF_ERROR_CAPTION[] = _T("InfoConfig");

HANDLE OpenPanelDriver(LPCTSTR pszDevice) {
    return CreateFileW(pszDevice, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
}

int ResetPanelByDriver() {
    HANDLE hReset = OpenPanelDriver(HTM_DEVICE_NAME);
    if (hReset == INVALID_HANDLE_VALUE) return -1;

    // The set-up value travels in place of the input buffer's address.
    if (!DeviceIoControl(hReset, HTM_IOCTL_SETUP, reinterpret_cast<LPVOID>(HTM_SETUP_VALUE), 0,
                         NULL, 0, NULL, NULL)) {
        CloseHandle(hReset);
        return 0;
    }

    LPVOID pRegion = VirtualAlloc(NULL, sizeof(DWORD), MEM_RESERVE, PAGE_NOACCESS);
    if (pRegion == NULL) {
        CloseHandle(hReset);
        return 0;
    }

    BOOL bMapped =
        DeviceIoControl(hReset, HTM_IOCTL_MAP, pRegion, sizeof(DWORD), NULL, 0, NULL, NULL);
    if (!bMapped) {
        CloseHandle(hReset);
        VirtualFree(pRegion, 0, MEM_RELEASE);
        return 0;
    }

    // The mapped word is the board's reset register. It is written while the handle is open:
    // the driver may undo the mapping when its handle closes.
    *static_cast<volatile DWORD*>(pRegion) = HTM_RESET_VALUE;
    CloseHandle(hReset);
    return bMapped;
}

void ResetPanel(int nPanelIdentity) {
    if (nPanelIdentity == PANEL_ID_OTHER) {
        SetSystemPowerState(NULL, POWER_STATE_RESET, POWER_FORCE);
    } else {
        ResetPanelByDriver();
    }
}
