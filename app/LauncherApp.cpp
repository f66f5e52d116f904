/*
 * Decides at start-up whether the panel runs its program or shows the setup dialog. InitInstance
 * reads a start mode from the driver, lets the panel identity and then the command line turn it
 * into setup, and either copies the shortcuts and launches a program or runs CLauncherDlg modally.
 * Each path returns FALSE, so MFC never enters the application's message loop and the process ends
 * with the work.
 */
#include "app/LauncherApp.h"

#include "launch/PanelDriver.h"
#include "launch/Shortcut.h"
#include "ui/LauncherDlg.h"

namespace {

const TCHAR REGISTRY_KEY[] = _T("Local AppWizard-Generated Applications");
const TCHAR SETUP_SWITCH[] = _T("-DEV");
const TCHAR OWN_SHORTCUT_PATH[] = _T("\\Flash Disk\\SHORTCUT\\Vantrel.lnk");
const TCHAR OWN_PROGRAM_PATH[] = _T("\\Flash Disk\\Run\\Vantrel.exe");

const TCHAR FLASH_RUN_PATTERN[] = _T("\\Flash Disk\\Run\\Run1\\*.*");
const TCHAR FLASH_RUN_FORMAT[] = _T("\\Flash Disk\\Run\\Run1\\%s");
const TCHAR SD_CARD_RUN_PATTERN[] = _T("\\SD Card\\Run\\Run1\\*.*");
const TCHAR SD_CARD_RUN_FORMAT[] = _T("\\SD Card\\Run\\Run1\\%s");
const TCHAR SHELL_PROGRAM[] = _T("explorer.exe");

// The card may still be mounting at boot: a few short looks before giving up on it.
const int SD_CARD_TRIES = 10;
const DWORD SD_CARD_PAUSE_MS = 3;

}  // namespace

CLauncherApp theApp;

BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
END_MESSAGE_MAP()

CLauncherApp::CLauncherApp() {}

CLauncherApp::~CLauncherApp() {}

BOOL CLauncherApp::InitInstance() {
    SetRegistryKey(REGISTRY_KEY);

    HANDLE hConfig = OpenPanelDriver(ICF_DEVICE_NAME);
    if (hConfig == INVALID_HANDLE_VALUE) {
        MessageBoxW(NULL, ICF_ERROR_TEXT, ICF_ERROR_CAPTION, MB_OK);
        return FALSE;
    }
    // The driver answers through the returned-bytes pointer.
    DWORD dwStartMode = 0;
    BOOL bQueried =
        DeviceIoControl(hConfig, ICF_IOCTL_GET_START_MODE, NULL, 0, NULL, 0, &dwStartMode, NULL);
    // Closed before the result is tested, so a failed query does not leak the handle.
    CloseHandle(hConfig);
    if (!bQueried) return FALSE;

    if (QueryPanelIdentity() == PANEL_ID_OTHER && dwStartMode == START_MODE_SETUP_OTHER) {
        dwStartMode = START_MODE_SETUP;
    }

    CString strCmdLine(m_lpCmdLine);
    // The whole command line must equal the switch, case included. A setup start by switch leaves
    // the launcher's own shortcut alone.
    if (strCmdLine == SETUP_SWITCH) {
        dwStartMode = START_MODE_SETUP;
    } else {
        // An empty file is what a first write cut short leaves behind: it is written again.
        WIN32_FILE_ATTRIBUTE_DATA ownShortcut;
        // The order matters: ownShortcut is filled only when the call succeeds, so its fields are
        // read last.
        if (!GetFileAttributesExW(OWN_SHORTCUT_PATH, GetFileExInfoStandard, &ownShortcut) ||
            (ownShortcut.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (ownShortcut.nFileSizeHigh == 0 && ownShortcut.nFileSizeLow == 0)) {
            WriteShortcutFile(OWN_PROGRAM_PATH, 1);
        }
    }

    if (dwStartMode != START_MODE_SETUP) {
        CopyShortcutsToDesktop();

        TCHAR szLaunchPath[LAUNCH_PATH_LENGTH];
        BOOL bFound = FindRunProgram(FLASH_RUN_PATTERN, FLASH_RUN_FORMAT, szLaunchPath);
        if (!bFound) {
            for (int nTry = 0; nTry < SD_CARD_TRIES; ++nTry) {
                if (FindRunProgram(SD_CARD_RUN_PATTERN, SD_CARD_RUN_FORMAT, szLaunchPath)) break;
                Sleep(SD_CARD_PAUSE_MS);
            }
            // The break above leaves bFound unset, so this search settles the result. After ten
            // misses, about 30 ms of pauses, it is also an eleventh look.
            bFound = FindRunProgram(SD_CARD_RUN_PATTERN, SD_CARD_RUN_FORMAT, szLaunchPath);
        }
        LaunchProgram(bFound ? szLaunchPath : SHELL_PROGRAM);
        return FALSE;
    }

    CLauncherDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
