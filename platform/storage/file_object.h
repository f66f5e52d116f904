#pragma once

#include "platform/kernel/handle_table.h"
#include "platform/storage/storage.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::trace {
class Trace;
}

namespace platform::storage {

// An open file of the panel's storage, as a HANDLE names it. Closing a file opened for writing
// records a "write_file" event with the bytes written and whether every write and the close
// succeeded.
class FileObject final : public kernel::KernelObject {
public:
    FileObject(File file, std::u16string path, bool writing, trace::Trace& trace);
    ~FileObject() override;

    Transfer read(std::span<std::byte> into);
    Transfer write(std::span<const std::byte> bytes);
    Result<std::uint64_t> size() const { return m_file.size(); }
    Result<FileTimes> times() const { return m_file.times(); }
    // The handle may still be closed afterwards; a second close reports invalid_handle.
    Error close();

private:
    File m_file;
    std::u16string m_path;
    bool m_writing;
    trace::Trace& m_trace;
    std::uint64_t m_written = 0;
    bool m_failed = false;
};

// An open file and whether the request found it already there with CREATE_ALWAYS or
// OPEN_ALWAYS, which the core library reports as ERROR_ALREADY_EXISTS on success.
struct OpenedFile {
    std::unique_ptr<FileObject> object;
    bool found_existing = false;
};

// The file a CreateFileW request names: access GENERIC_READ/GENERIC_WRITE, share
// FILE_SHARE_READ/FILE_SHARE_WRITE, disposition CREATE_NEW to TRUNCATE_EXISTING, attributes of
// a created file in flags. Closing it records its event in the trace given.
Result<OpenedFile> open_file_object(Storage& storage, trace::Trace& trace, std::u16string_view path,
                                    DWORD access, DWORD share, DWORD disposition, DWORD flags);

}  // namespace platform::storage
