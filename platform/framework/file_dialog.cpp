#include <afxdlgs.h>

#include "platform/framework/utf16_units.h"

#include <algorithm>
#include <cstring>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd),
      m_ofn{},
      m_bOpenFileDialog(bOpenFileDialog),
      m_pszFilter(NULL),
      m_szFileName{},
      m_szFileTitle{} {
    if (lpszDefExt) m_strDefExt = lpszDefExt;
    if (lpszFileName) {
        const platform::framework::Units name(lpszFileName);
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), MAX_PATH - 1), m_szFileName);
    }
    // The framework's filter separates its texts with '|'; the dialog wants NULs, put in place
    // in a buffer that ends with the filter's own terminator, so that the dialog reads no further
    // than the filter reaches.
    if (lpszFilter && *lpszFilter) {
        const platform::framework::Units filter(lpszFilter);
        m_pszFilter =
            static_cast<LPTSTR>(LocalAlloc(LMEM_FIXED, (filter.size() + 1) * sizeof(TCHAR)));
        if (m_pszFilter != NULL) {
            std::replace_copy(filter.begin(), filter.end(), m_pszFilter, _T('|'), _T('\0'));
            m_pszFilter[filter.size()] = _T('\0');
        }
    }
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? NULL : static_cast<LPCTSTR>(m_strDefExt);
    m_ofn.lpstrFilter = m_pszFilter;
    m_ofn.nFilterIndex = m_pszFilter == NULL ? 0 : 1;
}

CFileDialog::~CFileDialog() {
    if (m_pszFilter != NULL) LocalFree(m_pszFilter);
}

// The owner is the parent given, else the application's main window.
INT_PTR CFileDialog::DoModal() {
    CWnd* parent = m_pParentWnd;
    if (parent == NULL && AfxGetApp() != NULL) parent = AfxGetApp()->m_pMainWnd;
    if (m_ofn.hwndOwner == NULL && parent != NULL) m_ofn.hwndOwner = parent->m_hWnd;
    // The panel has one file dialog: a save dialog is the open one under its own title.
    if (!m_bOpenFileDialog) {
        m_ofn.Flags &= ~static_cast<DWORD>(OFN_FILEMUSTEXIST);
        if (m_ofn.lpstrTitle == NULL) m_ofn.lpstrTitle = _T("Save As");
    }
    return GetOpenFileNameW(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind(_T('\\')) + 1);
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(_T('.'));
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(_T('.'));
    return dot < 0 ? name : name.Left(dot);
}
