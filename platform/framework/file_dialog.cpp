#include <afxdlgs.h>

#include "platform/facade/known_buffers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd),
      m_ofn{},
      m_bOpenFileDialog(bOpenFileDialog),
      m_szFileName{},
      m_szFileTitle{} {
    if (lpszDefExt) m_strDefExt = lpszDefExt;
    if (lpszFileName) {
        const std::u16string_view name(lpszFileName);
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), MAX_PATH - 1), m_szFileName);
    }
    // The framework's filter separates its texts with '|'; the dialog wants NULs, put in place
    // in the string's buffer. The buffer is not released, which would cut it at the first NUL.
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        LPTSTR pszFilter = m_strFilter.GetBuffer(0);
        std::replace(pszFilter, pszFilter + m_strFilter.GetLength(), u'|', u'\0');
    }
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? NULL : static_cast<LPCTSTR>(m_strDefExt);
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? NULL : static_cast<LPCTSTR>(m_strFilter);
    m_ofn.nFilterIndex = m_strFilter.IsEmpty() ? 0 : 1;
}

CFileDialog::~CFileDialog() = default;

// The owner is the parent given, else the application's main window.
INT_PTR CFileDialog::DoModal() {
    CWnd* parent = m_pParentWnd;
    if (parent == NULL && AfxGetApp() != NULL) parent = AfxGetApp()->m_pMainWnd;
    if (m_ofn.hwndOwner == NULL && parent != NULL) m_ofn.hwndOwner = parent->m_hWnd;
    // The dialog may read the filter only as far as the string's own buffer reaches.
    const platform::memory::KnownBuffers::Entry filter_buffer(
        platform::facade::known_buffers(), static_cast<LPCTSTR>(m_strFilter),
        (m_strFilter.GetLength() + 1) * sizeof(TCHAR));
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
    return path.Mid(path.ReverseFind(u'\\') + 1);
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}
