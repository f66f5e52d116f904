#include <new>

#include <shellapi.h>

#include "app/LauncherApp.h"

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

    FindClose(hFind);
    delete pFindData;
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
    if (ShellExecuteEx(&sei) && sei.hProcess != NULL) CloseHandle(sei.hProcess);
}
