#include "launch/Shortcut.h"

#include <tchar.h>

const TCHAR SHORTCUT_PATH_FORMAT[] = _T("Flash Disk\\SHORTCUT\\%s");

namespace {

const TCHAR SHORTCUT_FOLDER[] = _T("Flash Disk\\SHORTCUT");
// The writer's own files, where a shortcut is written before it takes its place: numbered, and
// never matched by the search for shortcuts.
const TCHAR SHORTCUT_TEMP_FORMAT[] = _T("Flash Disk\\SHORTCUT\\~vantrel%d.tmp");
const int SHORTCUT_TEMP_TRIES = 100;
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

// The entry a path names, spelt one way: from the root, either slash a separator, empty names
// and "." dropped, ".." the folder above (the root has none above it), in small letters.
CString ResolvedPath(LPCTSTR pszPath) {
    CString strPath(pszPath);
    strPath.Replace(_T('/'), _T('\\'));
    CString strResolved;
    int nStart = 0;
    while (nStart <= strPath.GetLength()) {
        int nEnd = strPath.Find(_T('\\'), nStart);
        if (nEnd < 0) nEnd = strPath.GetLength();
        CString strName = strPath.Mid(nStart, nEnd - nStart);
        if (strName == _T("..")) {
            int nParent = strResolved.ReverseFind(_T('\\'));
            strResolved = strResolved.Left(nParent < 0 ? 0 : nParent);
        } else if (!strName.IsEmpty() && strName != _T(".")) {
            strResolved += _T('\\');
            strResolved += strName;
        }
        nStart = nEnd + 1;
    }
    strResolved.MakeLower();
    return strResolved;
}

// Writes the bytes into a new file of the writer's own: a numbered name where nothing stands,
// so that no file or folder of anyone else's is touched and two writers never share one.
BOOL WriteTemporaryFile(const char* pBytes, int nBytes, CString& strPath) {
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < SHORTCUT_TEMP_TRIES && hFile == INVALID_HANDLE_VALUE; nTry++) {
        strPath.Format(SHORTCUT_TEMP_FORMAT, nTry);
        hFile =
            CreateFileW(strPath, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        // Only a name that is taken is worth another try.
        if (hFile == INVALID_HANDLE_VALUE &&
            GetFileAttributesW(strPath) == INVALID_FILE_ATTRIBUTES) {
            return FALSE;
        }
    }
    if (hFile == INVALID_HANDLE_VALUE) return FALSE;

    DWORD dwWritten = 0;
    BOOL bWritten = WriteFile(hFile, pBytes, nBytes, &dwWritten, NULL) &&
                    dwWritten == static_cast<DWORD>(nBytes);
    if (!CloseHandle(hFile)) bWritten = FALSE;
    if (!bWritten) DeleteFileW(strPath);
    return bWritten;
}

// Puts the complete written file in the shortcut's place. Where the volume cannot replace a file
// in one step, the old shortcut is removed first: until the new one is moved in, the shortcut is
// absent and its new content lies whole under the written file's name, which is then kept.
BOOL PlaceShortcut(LPCTSTR pszWritten, LPCTSTR pszShortcut) {
    if (GetFileAttributesW(pszShortcut) == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileW(pszWritten, pszShortcut)) return TRUE;
    } else {
        if (DeleteAndRenameFile(pszShortcut, pszWritten)) return TRUE;
        if (DeleteFileW(pszShortcut)) return MoveFileW(pszWritten, pszShortcut);
    }
    DeleteFileW(pszWritten);
    return FALSE;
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
    // the place of the very file it names, however the target's path is spelt.
    if (ResolvedPath(strShortcutPath) == ResolvedPath(pszTarget)) return FALSE;

    // Converted before anything is written: a text that does not fit, or that names a character
    // the code page cannot hold, would otherwise replace a good shortcut with a wrong one.
    CString strText = BuildShortcutText(pszTemplate, pszTarget);
    char szBuffer[SHORTCUT_BUFFER_SIZE];
    BOOL bUsedDefaultChar = FALSE;
    int nBytes = WideCharToMultiByte(CP_ACP, 0, strText, -1, szBuffer, SHORTCUT_BUFFER_SIZE, NULL,
                                     &bUsedDefaultChar);
    if (nBytes == 0 || bUsedDefaultChar) return FALSE;

    CString strWritten;
    return WriteTemporaryFile(szBuffer, nBytes, strWritten) &&
           PlaceShortcut(strWritten, strShortcutPath);
}
