/*
 * Answers the Win32 file calls from the current panel's storage. Calls that take a path go to the
 * storage itself, while calls that take an open handle first look up a FileObject or a Search in
 * the panel's handle table, by type, so that a handle of the wrong kind is refused. Errors pass
 * through report or failed, which set the thread's last error and give the call's return value. A
 * Search is put in the table by FindFirstFileW, moved on by FindNextFileW and closed by FindClose.
 */
#include <windows.h>

#include "platform/kernel/handle_table.h"
#include "platform/panel/panel.h"
#include "platform/storage/file_object.h"
#include "platform/storage/storage.h"
#include "platform/trace/trace.h"

#include <algorithm>
#include <utility>

namespace {

using platform::storage::Entry;
using platform::storage::Error;
using platform::storage::FileObject;

platform::storage::Storage& storage() {
    return platform::current_panel().storage();
}

// Success leaves the last error as it was, so a call that must clear it, such as GetFileSize, does
// so itself.
BOOL report(Error error) {
    if (error == Error::none) return TRUE;
    SetLastError(platform::win32_error(error));
    return FALSE;
}

// For calls whose failure is a value of their own rather than FALSE.
template <class T>
T failed(Error error, T value) {
    // The value is the caller's to choose because these calls signal failure differently:
    // INVALID_FILE_ATTRIBUTES, INVALID_HANDLE_VALUE or INVALID_FILE_SIZE. The last error is set
    // the same way as for the others.
    report(error);
    return value;
}

// The search of one FindFirstFileW, advanced by FindNextFileW.
class Search final : public platform::kernel::KernelObject {
public:
    // Takes over a search that has already begun. Being a KernelObject lets it sit in the handle
    // table beside files and devices.
    explicit Search(platform::storage::Search search) : m_search(std::move(search)) {}
    platform::storage::Search& search() { return m_search; }

private:
    platform::storage::Search m_search;
};

// The low half comes first in FILETIME: 0x0123456789ABCDEF becomes low 0x89ABCDEF and high
// 0x01234567.
FILETIME file_time(platform::clock::FileTime time) {
    return {static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
}

// The members that searches and attribute queries report alike.
template <class Data>
void fill_attribute_data(const Entry& entry, Data& data) {
    // Clears the whole structure first, so members not set below read as zero. fill_find_data also
    // relies on this for the name's terminator.
    data = Data{};
    data.dwFileAttributes = entry.attributes;
    data.ftCreationTime = file_time(entry.times.created);
    data.ftLastAccessTime = file_time(entry.times.accessed);
    data.ftLastWriteTime = file_time(entry.times.written);
    // A size of 5 GiB, 0x140000000, is split into high 1 and low 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(entry.size);
}

void fill_find_data(const Entry& entry, WIN32_FIND_DATAW& data) {
    // Must come before the name is copied, as it zeroes the name buffer along with the rest. The
    // copy itself writes no terminator, and a shorter name than the last leaves nothing of the old
    // one behind.
    fill_attribute_data(entry, data);
    // Names are at most 255 characters, so the terminator always fits.
    std::copy(entry.name.begin(), entry.name.end(), data.cFileName);
}

// Gives null when the handle names no file object; the callers turn that into an invalid handle
// error.
FileObject* file_object(HANDLE handle) {
    return platform::current_panel().handles().find_as<FileObject>(handle);
}

// Copies and moves are traced alike, with whether they were done.
Error traced_transfer(const char* event, LPCWSTR from, LPCWSTR to, Error error) {
    // By now the transfer has been tried, since its result is an argument of this function. The
    // record is made for failures as well, and the error goes back unchanged for report.
    platform::current_panel().trace().record(
        platform::trace::Transfer{event, from, to, error == Error::none});
    return error;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    if (lpFileName == nullptr) return failed(Error::invalid_parameter, INVALID_FILE_ATTRIBUTES);
    const auto entry = storage().entry(lpFileName);
    if (!entry) return failed(entry.error(), INVALID_FILE_ATTRIBUTES);
    return entry->attributes;
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                          LPVOID lpFileInformation) {
    // The output is written as WIN32_FILE_ATTRIBUTE_DATA, which is the layout of the standard
    // level, so any other level is refused.
    if (lpFileName == nullptr || lpFileInformation == nullptr ||
        fInfoLevelId != GetFileExInfoStandard) {
        return report(Error::invalid_parameter);
    }
    const auto entry = storage().entry(lpFileName);
    if (!entry) return report(entry.error());
    fill_attribute_data(*entry, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation));
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    if (lpFileName == nullptr) return report(Error::invalid_parameter);
    return report(storage().set_attributes(lpFileName, dwFileAttributes));
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    if (lpPathName == nullptr) return report(Error::invalid_parameter);
    // The result is kept while the trace is written and reported last, so the last error is set
    // after the tracing is done.
    const Error error = storage().create_directory(lpPathName);
    // The record is built only when something listens, which spares converting the path otherwise.
    if (platform::trace::Trace& trace = platform::current_panel().trace(); trace.listening()) {
        trace.record({{"event", "create_directory"},
                      {"path", platform::trace::text_value(lpPathName)},
                      {"ok", error == Error::none}});
    }
    return report(error);
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    if (lpPathName == nullptr) return report(Error::invalid_parameter);
    return report(storage().remove_directory(lpPathName));
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    // No path names no file's folder.
    if (lpFileName == nullptr) return report(Error::path_not_found);
    return report(storage().remove_file(lpFileName));
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) {
        return report(Error::invalid_parameter);
    }
    // The calls run from the inside out: the storage copies, the trace records the outcome, then
    // report sets the last error and the return value.
    return report(
        traced_transfer("copy", lpExistingFileName, lpNewFileName,
                        storage().copy_file(lpExistingFileName, lpNewFileName, bFailIfExists)));
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) {
        return report(Error::invalid_parameter);
    }
    return report(traced_transfer("move", lpExistingFileName, lpNewFileName,
                                  storage().move(lpExistingFileName, lpNewFileName)));
}

BOOL DeleteAndRenameFile(LPCWSTR lpszDestFile, LPCWSTR lpszSourceFile) {
    if (lpszDestFile == nullptr || lpszSourceFile == nullptr) {
        return report(Error::invalid_parameter);
    }
    // The destination comes first in this call and in the storage's replace, but the trace takes
    // from before to, so the two names change places there. Swapping them in replace would
    // overwrite the wrong file.
    return report(traced_transfer("replace", lpszSourceFile, lpszDestFile,
                                  storage().replace(lpszDestFile, lpszSourceFile)));
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        return failed(Error::invalid_parameter, INVALID_HANDLE_VALUE);
    }
    platform::Panel& panel = platform::current_panel();
    // A search that begins well already stands on its first match, so there is no advance before
    // the first read of current.
    auto found = panel.storage().begin_search(lpFileName);
    if (panel.trace().listening()) {
        panel.trace().record({{"event", "search"},
                              {"pattern", platform::trace::text_value(lpFileName)},
                              {"found", found.ok()}});
    }
    if (!found) return failed(found.error(), INVALID_HANDLE_VALUE);
    // The first entry has to be read before the next line moves the search out of found and into
    // the handle table.
    fill_find_data(found->current(), *lpFindFileData);
    return panel.handles().insert(std::make_unique<Search>(std::move(*found)));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    Search* search = platform::current_panel().handles().find_as<Search>(hFindFile);
    if (search == nullptr) return report(Error::invalid_handle);
    if (lpFindFileData == nullptr) return report(Error::invalid_parameter);
    // Moves on before reading, as the current entry was handed out by the call before. At the end
    // the caller's data is left alone and the handle stays open until FindClose.
    if (!search->search().advance()) return report(Error::no_more_files);
    fill_find_data(search->search().current(), *lpFindFileData);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    auto& handles = platform::current_panel().handles();
    // The type is checked before closing, so a file's handle passed here is refused and stays
    // open.
    if (handles.find_as<Search>(hFindFile) == nullptr) return report(Error::invalid_handle);
    handles.close(hFindFile);
    return TRUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
    // Zeroed before any check, so a caller that ignores the return value doesn't take an old count
    // for bytes read.
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    FileObject* file = file_object(hFile);
    if (file == nullptr) return report(Error::invalid_handle);
    // A null buffer is accepted for a read of zero bytes, which still goes to the file.
    if (lpBuffer == nullptr && nNumberOfBytesToRead > 0) return report(Error::invalid_parameter);
    const auto done = file->read({static_cast<std::byte*>(lpBuffer), nNumberOfBytesToRead});
    // The count is stored before the error is looked at, so bytes that were read ahead of a
    // failure are still reported.
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = static_cast<DWORD>(done.bytes);
    return report(done.error);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
    // Follows ReadFile's order: the count is zeroed, the handle and buffer are checked, and the
    // count is then stored even when the write ends in an error. The overlapped argument is
    // ignored in both, so an offset given there has no effect.
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    FileObject* file = file_object(hFile);
    if (file == nullptr) return report(Error::invalid_handle);
    if (lpBuffer == nullptr && nNumberOfBytesToWrite > 0) return report(Error::invalid_parameter);
    const auto done = file->write({static_cast<const std::byte*>(lpBuffer), nNumberOfBytesToWrite});
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = static_cast<DWORD>(done.bytes);
    return report(done.error);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    FileObject* file = file_object(hFile);
    if (file == nullptr) return failed(Error::invalid_handle, INVALID_FILE_SIZE);
    const auto size = file->size();
    if (!size) return failed(size.error(), INVALID_FILE_SIZE);
    // The high half is optional. A caller that passes null gets just the low 32 bits, which for a
    // file of 4 GiB or more is not its whole size.
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(*size >> 32);
    // A size whose low word reads as the error value is told apart by a last error of zero.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(*size);
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime) {
    FileObject* file = file_object(hFile);
    if (file == nullptr) return report(Error::invalid_handle);
    // The times are fetched once and together, and nothing is stored if that fails. Any of the
    // three pointers may be null for a time the caller doesn't want.
    const auto times = file->times();
    if (!times) return report(times.error());
    if (lpCreationTime != nullptr) *lpCreationTime = file_time(times->created);
    if (lpLastAccessTime != nullptr) *lpLastAccessTime = file_time(times->accessed);
    if (lpLastWriteTime != nullptr) *lpLastWriteTime = file_time(times->written);
    return TRUE;
}
