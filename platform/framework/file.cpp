#include <afx.h>

#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/file_object.h"

namespace {

using platform::storage::Error;
using platform::storage::FileObject;

int cause_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return CFileException::fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return CFileException::badPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return CFileException::tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return CFileException::accessDenied;
        case ERROR_INVALID_HANDLE:
            return CFileException::invalidFile;
        case ERROR_SHARING_VIOLATION:
            return CFileException::sharingViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return CFileException::diskFull;
        default:
            return CFileException::genericException;
    }
}

[[noreturn]] void throw_for(DWORD error) {
    AfxThrowFileException(cause_of(error), static_cast<LONG>(error));
}

DWORD access_of(UINT flags) {
    switch (flags & 0x3) {
        case CFile::modeWrite:
            return GENERIC_WRITE;
        case CFile::modeReadWrite:
            return GENERIC_READ | GENERIC_WRITE;
        default:
            return GENERIC_READ;
    }
}

DWORD share_of(UINT flags) {
    switch (flags & 0x70) {
        case CFile::shareDenyWrite:
            return FILE_SHARE_READ;
        case CFile::shareDenyRead:
            return FILE_SHARE_WRITE;
        case CFile::shareDenyNone:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        default:
            return 0;
    }
}

DWORD disposition_of(UINT flags) {
    if ((flags & CFile::modeCreate) == 0) return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CFile::~CFile() {
    // A destructor may not throw: a close that fails here goes unreported, as an abort would.
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != INVALID_HANDLE_VALUE || lpszFileName == nullptr) {
        if (pError != nullptr) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }
    platform::Panel& panel = platform::current_panel();
    auto opened = platform::storage::open_file_object(
        panel.storage(), panel.trace(), lpszFileName, access_of(nOpenFlags), share_of(nOpenFlags),
        disposition_of(nOpenFlags), FILE_ATTRIBUTE_NORMAL);
    if (!opened) {
        if (pError != nullptr) {
            const DWORD error = platform::storage::win32_error(opened.error());
            pError->m_cause = cause_of(error);
            pError->m_lOsError = static_cast<LONG>(error);
        }
        return FALSE;
    }
    m_hFile = panel.handles().insert(std::move(opened->object));
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) throw_for(GetLastError());
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) throw_for(GetLastError());
}

void CFile::Close() {
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    auto& handles = platform::current_panel().handles();
    FileObject* file = handles.find_as<FileObject>(m_hFile);
    const Error closed = file != nullptr ? file->close() : Error::invalid_handle;
    handles.close(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    if (closed != Error::none) throw_for(platform::storage::win32_error(closed));
}
