#include "platform/storage/file_object.h"

#include "platform/trace/trace.h"

#include <optional>
#include <utility>

namespace platform::storage {
namespace {

std::optional<Disposition> disposition_of(DWORD disposition) {
    switch (disposition) {
        case CREATE_NEW:
            return Disposition::create_new;
        case CREATE_ALWAYS:
            return Disposition::create_always;
        case OPEN_EXISTING:
            return Disposition::open_existing;
        case OPEN_ALWAYS:
            return Disposition::open_always;
        case TRUNCATE_EXISTING:
            return Disposition::truncate_existing;
        default:
            return std::nullopt;
    }
}

}  // namespace

FileObject::FileObject(File file, std::u16string path, bool writing, trace::Trace& trace)
    : m_file(std::move(file)), m_path(std::move(path)), m_writing(writing), m_trace(trace) {}

FileObject::~FileObject() {
    if (m_file.is_open()) close();
}

Transfer FileObject::read(std::span<std::byte> into) {
    return m_file.read(into);
}

Transfer FileObject::write(std::span<const std::byte> bytes) {
    const Transfer done = m_file.write(bytes);
    m_written += done.bytes;
    if (done.error != Error::none) m_failed = true;
    return done;
}

Error FileObject::close() {
    const Error closed = m_file.close();
    if (closed == Error::invalid_handle) return closed;
    if (m_writing && m_trace.listening()) {
        m_trace.record({{"event", "write_file"},
                        {"path", trace::text_value(m_path.c_str())},
                        {"bytes", m_written},
                        {"ok", !m_failed && closed == Error::none}});
    }
    return closed;
}

Result<OpenedFile> open_file_object(Storage& storage, trace::Trace& trace, std::u16string_view path,
                                    DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    const auto chosen = disposition_of(disposition);
    if (!chosen) return Error::invalid_parameter;
    OpenMode mode;
    mode.sharing = {.read = (access & GENERIC_READ) != 0,
                    .write = (access & GENERIC_WRITE) != 0,
                    .share_read = (share & FILE_SHARE_READ) != 0,
                    .share_write = (share & FILE_SHARE_WRITE) != 0};
    mode.disposition = *chosen;
    mode.attributes = flags;
    auto file = storage.open(path, mode);
    if (!file) return file.error();
    const bool found_existing = file->existed() && (*chosen == Disposition::create_always ||
                                                    *chosen == Disposition::open_always);
    return OpenedFile{std::make_unique<FileObject>(std::move(*file), std::u16string(path),
                                                   mode.sharing.write, trace),
                      found_existing};
}

}  // namespace platform::storage
