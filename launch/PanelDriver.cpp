#include "launch/PanelDriver.h"

#include <pm.h>

#include "PanelIdentity.h"
#include "app/LauncherApp.h"

const TCHAR ICF_DEVICE_NAME[] = _T("ICF1:");
const TCHAR HTM_DEVICE_NAME[] = _T("HTM1:");
const TCHAR ICF_ERROR_TEXT[] = _T("Cannot Load ICF1:");
const TCHAR ICF_ERROR_CAPTION[] = _T("InfoConfig");

HANDLE OpenPanelDriver(LPCTSTR pszDevice) {
    return CreateFileW(pszDevice, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
}

int CLauncherApp::QueryPanelIdentity() {
    CString strExpected(PANEL_EXPECTED_IDENTITY);

    HANDLE hConfig = OpenPanelDriver(ICF_DEVICE_NAME);
    if (hConfig == INVALID_HANDLE_VALUE) {
        MessageBoxW(NULL, ICF_ERROR_TEXT, ICF_ERROR_CAPTION, MB_OK);
        return PANEL_ID_NO_DRIVER;
    }

    // The driver writes the text at the start of the buffer although the size says 0; a
    // cleared buffer keeps a shorter answer from being compared with leftover memory.
    WCHAR szIdentity[ICF_IDENTITY_LENGTH + 1];
    memset(szIdentity, 0, sizeof(szIdentity));
    BOOL bAnswered =
        DeviceIoControl(hConfig, ICF_IOCTL_GET_IDENTITY, NULL, 0, szIdentity, 0, NULL, NULL);
    CloseHandle(hConfig);
    if (!bAnswered) return PANEL_ID_OTHER;

    szIdentity[ICF_IDENTITY_LENGTH] = 0;
    return wcscmp(strExpected, szIdentity) == 0 ? PANEL_ID_MATCH : PANEL_ID_OTHER;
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

void ResetPanel() {
    CLauncherApp* pApp = static_cast<CLauncherApp*>(AfxGetApp());
    if (pApp->QueryPanelIdentity() == PANEL_ID_OTHER) {
        SetSystemPowerState(NULL, POWER_STATE_RESET, POWER_FORCE);
    } else {
        ResetPanelByDriver();
    }
}
