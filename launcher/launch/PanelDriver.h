#pragma once

#include <afx.h>

// Results of the identity query.
#define PANEL_ID_NO_DRIVER 0
#define PANEL_ID_OTHER 3
#define PANEL_ID_MATCH 7

// The configuration driver.
#define ICF_IOCTL_GET_START_MODE 0x1
#define ICF_IOCTL_GET_IDENTITY 0x1100
#define ICF_IDENTITY_LENGTH 36

// The reset driver.
#define HTM_IOCTL_SETUP 0x1
#define HTM_IOCTL_MAP 0x2
#define HTM_SETUP_VALUE 0x00E01020
#define HTM_RESET_VALUE 1

extern const TCHAR ICF_DEVICE_NAME[];
extern const TCHAR HTM_DEVICE_NAME[];
extern const TCHAR ICF_ERROR_TEXT[];
extern const TCHAR ICF_ERROR_CAPTION[];

// Opens one of the panel's stream drivers for reading and writing, unshared.
HANDLE OpenPanelDriver(LPCTSTR pszDevice);

// Restarts the panel through the reset driver: -1 without the driver, 0 when a step fails,
// otherwise the map request's result (the panel normally restarts first).
int ResetPanelByDriver();

// Restarts the panel the way its variant needs, given the identity query's answer: the power
// manager for other variants, the reset driver otherwise.
void ResetPanel(int nPanelIdentity);
