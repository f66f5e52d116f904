#include "launch/Shortcut.h"

#include <tchar.h>

const TCHAR SHORTCUT_PATH_FORMAT[] = _T("Flash Disk\\SHORTCUT\\%s");

namespace {

const TCHAR SHORTCUT_FOLDER[] = _T("Flash Disk\\SHORTCUT");
// Where a shortcut is written before it takes its place; no search for shortcuts matches it.
const TCHAR SHORTCUT_TEMP_PATH[] = _T("Flash Disk\\SHORTCUT\\~shortcut.tmp");
const TCHAR PROGRAM_EXTENSION[] = _T(".exe");
const TCHAR SHORTCUT_EXTENSION[] = _T(".lnk");

// The count's placeholder, the separator, then the quoted target in place of %s.
const TCHAR SHORTCUT_TEMPLATE[] = _T("#*ZEB*##\"%s\"");
const TCHAR SETUP_SHORTCUT_TEMPLATE[] = _T("#*ZEB*##\"%s\" -DEV");
const int SHORTCUT_PLACEHOLDER_LENGTH = 7;
const int SHORTCUT_BUFFER_SIZE = 256;

// The template with the target in place of %s, taken as it is, and the count of the
// characters after the separator in place of the placeholder.
CString BuildShortcutText(LPCTSTR pszTemplate, LPCTSTR pszTarget) {
    CString strText(pszTemplate);
    int nSlot = strText.Find(_T("%s"));
    strText = strText.Left(nSlot) + pszTarget + strText.Mid(nSlot + 2);

    CString strCount;
    strCount.Format(_T("%d"), strText.GetLength() - SHORTCUT_PLACEHOLDER_LENGTH - 1);
    return strCount + strText.Mid(SHORTCUT_PLACEHOLDER_LENGTH);
}

// The path as taken from the root: with or without its leading backslash it names one entry.
LPCTSTR PathFromRoot(LPCTSTR pszPath) {
    while (*pszPath == _T('\\')) ++pszPath;
    return pszPath;
}

BOOL WriteNewFile(LPCTSTR pszPath, const char* pBytes, int nBytes) {
    CFile file;
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    try {
        file.Write(pBytes, nBytes);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Puts a complete file in the shortcut's place. An existing shortcut is replaced in one step, so
// that it never stands empty or cut; file systems without that step replace it by a copy.
BOOL PlaceShortcut(LPCTSTR pszWritten, LPCTSTR pszShortcut) {
    if (GetFileAttributesW(pszShortcut) == INVALID_FILE_ATTRIBUTES) {
        return MoveFileW(pszWritten, pszShortcut);
    }
    return DeleteAndRenameFile(pszShortcut, pszWritten) ||
           CopyFileW(pszWritten, pszShortcut, FALSE);
}

}  // namespace

BOOL WriteShortcutFile(LPCTSTR pszTarget, int nMode) {
    LPCTSTR pszTemplate = (nMode == 1) ? SETUP_SHORTCUT_TEMPLATE : SHORTCUT_TEMPLATE;

    if (GetFileAttributesW(SHORTCUT_FOLDER) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryW(SHORTCUT_FOLDER, NULL);
    }

    CString strTarget(pszTarget);
    // The panel separates names with either slash: the name after the last one, so that the
    // shortcut lands in the shortcut folder whatever the target's path holds.
    int nBackslash = strTarget.ReverseFind(_T('\\'));
    int nSlash = strTarget.ReverseFind(_T('/'));
    CString strName = strTarget.Mid((nSlash > nBackslash ? nSlash : nBackslash) + 1);
    CString strShortcutPath;
    strShortcutPath.Format(SHORTCUT_PATH_FORMAT, (LPCTSTR)strName);
    strShortcutPath.Replace(PROGRAM_EXTENSION, SHORTCUT_EXTENSION);
    // A target that keeps its name, or a shortcut chosen as the target: the shortcut would take
    // the place of the very file it names.
    if (strShortcutPath.CompareNoCase(PathFromRoot(pszTarget)) == 0) return FALSE;

    // Converted before anything is written: a text that does not fit, or that names a character
    // the code page cannot hold, would otherwise replace a good shortcut with a wrong one.
    CString strText = BuildShortcutText(pszTemplate, pszTarget);
    char szBuffer[SHORTCUT_BUFFER_SIZE];
    BOOL bUsedDefaultChar = FALSE;
    int nBytes = WideCharToMultiByte(CP_ACP, 0, strText, -1, szBuffer, SHORTCUT_BUFFER_SIZE, NULL,
                                     &bUsedDefaultChar);
    if (nBytes == 0 || bUsedDefaultChar) return FALSE;

    BOOL bWritten = WriteNewFile(SHORTCUT_TEMP_PATH, szBuffer, nBytes) &&
                    PlaceShortcut(SHORTCUT_TEMP_PATH, strShortcutPath);
    // Whatever did not take the shortcut's place goes.
    DeleteFileW(SHORTCUT_TEMP_PATH);
    return bWritten;
}
