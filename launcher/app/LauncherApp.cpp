#include "app/LauncherApp.h"

#include <new>

#include <shellapi.h>
#include <tchar.h>

#include "PanelIdentity.h"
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

const TCHAR SHORTCUT_SEARCH_PATTERN[] = _T("Flash Disk\\SHORTCUT\\*.lnk");
const TCHAR DESKTOP_FOLDER[] = _T("Windows\\Desktop");
const TCHAR DESKTOP_PATH_FORMAT[] = _T("Windows\\Desktop\\%s");
const TCHAR KOREAN_DESKTOP_PATH_FORMAT[] = _T("Windows\\\xBC14\xD0D5 \xD654\xBA74\\%s");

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
    CloseHandle(hConfig);
    if (!bQueried) return FALSE;

    if (QueryPanelIdentity() == PANEL_ID_OTHER && dwStartMode == START_MODE_SETUP_OTHER) {
        dwStartMode = START_MODE_SETUP;
    }

    CString strCmdLine(m_lpCmdLine);
    if (strCmdLine == SETUP_SWITCH) {
        dwStartMode = START_MODE_SETUP;
    } else {
        // An empty file is what a first write cut short leaves behind: it is written again.
        WIN32_FILE_ATTRIBUTE_DATA ownShortcut;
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

BOOL CLauncherApp::FindRunProgram(LPCTSTR pszPattern, LPCTSTR pszFormat, LPTSTR pszPath) {
    WIN32_FIND_DATAW* pFindData = new (std::nothrow) WIN32_FIND_DATAW;
    if (pFindData == NULL) return FALSE;

    HANDLE hFind = FindFirstFileW(pszPattern, pFindData);
    if (hFind == INVALID_HANDLE_VALUE) {
        delete pFindData;
        return FALSE;
    }

    // The name takes the place of the format's "%s".
    size_t nFolderLength = wcslen(pszFormat) - wcslen(_T("%s"));
    BOOL bFound = FALSE;
    do {
        // A program whose path would not fit the launch path is passed over: it is measured
        // first, since the checked formatter would end the launcher on a path too long.
        if (pFindData->dwFileAttributes == FILE_ATTRIBUTE_ARCHIVE &&
            IsExeName(pFindData->cFileName) &&
            nFolderLength + wcslen(pFindData->cFileName) < LAUNCH_PATH_LENGTH) {
            swprintf_s(pszPath, LAUNCH_PATH_LENGTH, pszFormat, pFindData->cFileName);
            bFound = TRUE;
        }
    } while (!bFound && FindNextFileW(hFind, pFindData));

    delete pFindData;
    FindClose(hFind);
    return bFound;
}

BOOL CLauncherApp::IsExeName(LPCTSTR pszName) {
    size_t nLength = wcslen(pszName);
    if (nLength < 3) return FALSE;

    TCHAR szEnding[4];
    wcscpy_s(szEnding, 4, pszName + nLength - 3);
    _wcslwr(szEnding);
    return wcscmp(szEnding, _T("exe")) == 0;
}

void CLauncherApp::LaunchProgram(LPCTSTR pszPath) {
    SHELLEXECUTEINFO sei;
    memset(&sei, 0, sizeof(sei));
    sei.cbSize = sizeof(sei);
    sei.fMask = SEE_MASK_NOCLOSEPROCESS;
    sei.hwnd = NULL;
    sei.lpVerb = NULL;
    sei.lpFile = pszPath;
    sei.lpParameters = NULL;
    sei.lpDirectory = NULL;
    sei.nShow = SW_SHOWNORMAL;

    // The launcher ends at once and never waits for the program.
    ShellExecuteEx(&sei);
}

BOOL CLauncherApp::FileExists(LPCTSTR pszPath) {
    DWORD dwAttributes = GetFileAttributesW(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES &&
           (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CLauncherApp::CopyShortcutsToDesktop() {
    WIN32_FIND_DATAW findData;
    HANDLE hFind = FindFirstFileW(SHORTCUT_SEARCH_PATTERN, &findData);
    if (hFind == INVALID_HANDLE_VALUE) return;

    do {
        CString strSource;
        strSource.Format(SHORTCUT_PATH_FORMAT, findData.cFileName);

        // Panels for Korean have their desktop under its Korean name.
        LPCTSTR pszDesktopFormat = GetFileAttributesW(DESKTOP_FOLDER) == INVALID_FILE_ATTRIBUTES
                                       ? KOREAN_DESKTOP_PATH_FORMAT
                                       : DESKTOP_PATH_FORMAT;
        CString strDestination;
        strDestination.Format(pszDesktopFormat, findData.cFileName);

        CopyFileW(strSource, strDestination, FALSE);
    } while (FindNextFileW(hFind, &findData));

    FindClose(hFind);
}
