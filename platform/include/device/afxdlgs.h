#pragma once

// The class framework's common dialogs.
#include <afxwin.h>
#include <commdlg.h>

// The open-file dialog as a framework object over GetOpenFileNameW. The filter is given as
// "description|pattern|...||": each '|' becomes a NUL in the filter's own buffer, a block of the
// local heap just as long as the filter, which the dialog reads up to the NULs of the closing "||".
// m_ofn may be changed before DoModal. Until CDialog can run a window of its own it is only the
// base for the owner and the dialog's place in the hierarchy.
class CFileDialog : public CDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL,
                         LPCTSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = NULL, CWnd* pParentWnd = NULL);
    virtual ~CFileDialog();

    // IDOK when a file was chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAME m_ofn;

protected:
    BOOL m_bOpenFileDialog;

private:
    CFileDialog(const CFileDialog&);
    CFileDialog& operator=(const CFileDialog&);

    LPTSTR m_pszFilter;
    CString m_strDefExt;
    TCHAR m_szFileName[MAX_PATH];
    TCHAR m_szFileTitle[MAX_PATH];
};
