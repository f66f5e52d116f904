// The file calls the panel traces, on the drive that holds the panel's storage: the searches,
// copies, moves, replacements, folders made and files written, with the panel paths the program
// asked for. The device's replacement (DeleteAndRenameFile) keeps the device's rule.
#include "platform/text/case_fold.h"
#include "windows/device_part.h"
#include "windows/device_profile.h"
#include "windows/trace_writer.h"

#include <devicebase.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantrel::windows {
namespace {

// A file opened for writing: written at its close, with the bytes written through it.
struct WrittenFile {
    // Kept as the program passed it to the open, neither normalised nor made absolute.
    std::wstring path;
    // Sum of the counts WriteFile reported, not the file's size: 10 bytes written twice at the
    // same offset count as 20.
    std::uint64_t bytes = 0;
    // Once set it stays set, so one failed write makes the close event report ok as false even if
    // later writes succeed.
    bool failed = false;
};

// Keyed by handle, from a successful open with GENERIC_WRITE in DeviceCreateFileW until
// DeviceCloseHandle erases the entry. It is filled whether or not a trace is being written.
std::map<HANDLE, WrittenFile> written_files;

// The system call is made while the arguments are evaluated, so its last error is still current on
// entry. It is saved and put back because recording makes system calls of its own, and the program
// must see the error of its own call.
BOOL traced_transfer(const char* kind, LPCWSTR from, LPCWSTR to, BOOL done) {
    if (tracing()) {
        const DWORD error = GetLastError();
        Event event(kind);
        record(event.text("from", from).text("to", to).flag("ok", done != FALSE));
        SetLastError(error);
    }
    return done;
}

// A path's names from the root, as the panel spells an entry: either slash a separator, empty
// names and "." dropped, ".." the folder above.
std::vector<std::u16string> names_of(LPCWSTR path) {
    // For example "\Flash Disk\..\a/.\b" gives "a", "b": the leading separator yields an empty
    // name, "Flash Disk" is pushed and popped again, and "." is dropped.
    std::vector<std::u16string> names;
    std::u16string name;
    const auto take = [&] {
        if (name == u"..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != u".") {
            names.push_back(name);
        }
        name.clear();
    };
    for (const wchar_t* unit = path; *unit != L'\0'; ++unit) {
        if (*unit == L'\\' || *unit == L'/')
            take();
        else
            name.push_back(static_cast<char16_t>(*unit));
    }
    // The last name has no separator after it, so it is taken here; after a trailing separator
    // this takes an empty name, which is dropped.
    take();
    return names;
}

bool same_name(const std::u16string& left, const std::u16string& right) {
    return platform::text::compare_no_case(left, right) == 0;
}

// The mounted volumes are no part of the object store, which alone replaces in one step.
bool in_object_store(const std::vector<std::u16string>& names) {
    // The empty test must come first, as front() needs an element; the root itself counts as the
    // object store. Only the first name decides: "\SD Card\x" is outside, "\x\SD Card" inside.
    return names.empty() ||
           (!same_name(names.front(), u"Flash Disk") && !same_name(names.front(), u"SD Card"));
}

// Gives ERROR_SUCCESS only for an existing entry that is not a folder and, when for_writing is
// set, not read-only. A missing folder on the way keeps ERROR_PATH_NOT_FOUND; every other failed
// lookup becomes ERROR_FILE_NOT_FOUND.
DWORD existing_file(LPCWSTR path, bool for_writing) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_PATH_NOT_FOUND ? error : ERROR_FILE_NOT_FOUND;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (for_writing && (attributes & FILE_ATTRIBUTE_READONLY) != 0)) {
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

// The order of the tests decides which error the program gets: the volume rule comes before the
// disk is looked at, and the replacement is tested before the file it replaces, so when both are
// missing the replacement's error is returned.
DWORD replace_file(LPCWSTR replaced, LPCWSTR replacement) {
    const std::vector<std::u16string> target = names_of(replaced);
    const std::vector<std::u16string> source = names_of(replacement);
    if (!in_object_store(target) || !in_object_store(source)) return ERROR_NOT_SUPPORTED;
    if (const DWORD error = existing_file(replacement, false); error != ERROR_SUCCESS) return error;
    if (const DWORD error = existing_file(replaced, true); error != ERROR_SUCCESS) return error;
    // Compared name by name without case, so "\a\b.txt" and "/A/./B.TXT" are the same file.
    // Because this follows the existence tests, a missing file named twice is reported as not
    // found, not as access denied.
    if (std::equal(target.begin(), target.end(), source.begin(), source.end(), same_name))
        return ERROR_ACCESS_DENIED;
    // The target is known to exist by now, so without the replace flag the move would fail.
    if (!MoveFileExW(replacement, replaced, MOVEFILE_REPLACE_EXISTING)) return GetLastError();
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace vantrel::windows

using namespace vantrel::windows;

// The destination comes first here, but the trace takes the source as "from". The last error is
// set before traced_transfer, which preserves it, and becomes ERROR_SUCCESS on success. A null
// path fails without an event.
BOOL DeleteAndRenameFile(LPCWSTR lpszDestFile, LPCWSTR lpszSourceFile) {
    DWORD error = ERROR_INVALID_PARAMETER;
    if (lpszDestFile != nullptr && lpszSourceFile != nullptr)
        error = replace_file(lpszDestFile, lpszSourceFile);
    SetLastError(error);
    if (lpszDestFile == nullptr || lpszSourceFile == nullptr) return FALSE;
    return traced_transfer("replace", lpszSourceFile, lpszDestFile, error == ERROR_SUCCESS);
}

extern "C" {

HANDLE WINAPI DeviceCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE template_file) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Driver names must be caught before the system call; their handles come from open_device and
    // never enter written_files.
    if (is_device_name(name)) return open_device(name);
    const HANDLE file =
        CreateFileW(name, access, share, security, disposition, flags, template_file);
    if (file != INVALID_HANDLE_VALUE && (access & GENERIC_WRITE) != 0) {
        // A successful open can still carry a last error, such as ERROR_ALREADY_EXISTS under
        // CREATE_ALWAYS, so it is kept across the map's allocation.
        const DWORD error = GetLastError();
        written_files[file] = WrittenFile{name};
        SetLastError(error);
    }
    return file;
}

BOOL WINAPI DeviceWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                            LPOVERLAPPED overlapped) {
    // A local count, because the caller may pass no pointer for it while the total still needs it.
    DWORD done = 0;
    const BOOL ok = WriteFile(file, buffer, count, &done, overlapped);
    if (written != nullptr) *written = done;
    if (const auto found = written_files.find(file); found != written_files.end()) {
        found->second.bytes += done;
        if (!ok) found->second.failed = true;
    }
    return ok;
}

BOOL WINAPI DeviceCloseHandle(HANDLE handle) {
    // Drivers go first: close_device closes the handle itself when it is one of its own, and
    // closing it again below would be wrong.
    if (close_device(handle)) return TRUE;
    const auto found = written_files.find(handle);
    const BOOL closed = CloseHandle(handle);
    if (found == written_files.end()) return closed;
    if (tracing()) {
        const DWORD error = GetLastError();
        Event event("write_file");
        // Recorded after the close so that ok covers the close as well as the writes.
        record(event.text("path", found->second.path.c_str())
                   .number("bytes", static_cast<std::int64_t>(found->second.bytes))
                   .flag("ok", !found->second.failed && closed));
        SetLastError(error);
    }
    // Dropped even when the close failed or nothing is traced, so a later file given the same
    // handle value starts from zero.
    written_files.erase(found);
    return closed;
}

HANDLE WINAPI DeviceFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    const HANDLE search = FindFirstFileW(pattern, data);
    // A null pattern still goes to the system for its error but leaves no event.
    if (tracing() && pattern != nullptr) {
        const DWORD error = GetLastError();
        Event event("search");
        record(event.text("pattern", pattern).flag("found", search != INVALID_HANDLE_VALUE));
        SetLastError(error);
    }
    return search;
}

BOOL WINAPI DeviceCopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return traced_transfer("copy", from, to, CopyFileW(from, to, fail_if_exists));
}

// Unlike replace_file, this fails when the target already exists.
BOOL WINAPI DeviceMoveFileW(LPCWSTR from, LPCWSTR to) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return traced_transfer("move", from, to, MoveFileW(from, to));
}

BOOL WINAPI DeviceCreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A folder that already exists counts as a failure, traced with ok false.
    const BOOL made = CreateDirectoryW(path, security);
    if (tracing()) {
        const DWORD error = GetLastError();
        Event event("create_directory");
        record(event.text("path", path).flag("ok", made != FALSE));
        SetLastError(error);
    }
    return made;
}

// The program's code page is the panel's, whatever the system's is.
int WINAPI DeviceWideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH text, int length,
                                     LPSTR bytes, int size, LPCCH default_char,
                                     LPBOOL used_default_char) {
    // Only CP_ACP is replaced; a code page named outright, such as CP_UTF8, passes through
    // unchanged.
    if (code_page == CP_ACP) code_page = device_profile().code_page;
    return WideCharToMultiByte(code_page, flags, text, length, bytes, size, default_char,
                               used_default_char);
}

}  // extern "C"
