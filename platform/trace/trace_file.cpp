#include "platform/trace/trace_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::trace {
namespace {

std::string cannot_write(const std::filesystem::path& file) {
    const std::string where = file == standard_output ? "the trace to standard output"
                                                      : "the trace file " + file.string();
    return "cannot write " + where + ": " + std::strerror(errno);
}

// Standard output through a descriptor of its own, so that closing the trace, which reports
// what its last writes met, leaves standard output to the program.
std::FILE* open_standard_output() {
    const int descriptor = ::dup(STDOUT_FILENO);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace

void TraceFile::write(const Event& event) {
    if (!m_file || !m_error.empty()) return;
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::fputs(line.c_str(), m_file.get()) < 0 || std::fputc('\n', m_file.get()) == EOF ||
        std::fflush(m_file.get()) != 0) {
        m_error = cannot_write(m_name);
    }
}

std::string TraceFile::close() {
    if (m_file && std::fclose(m_file.release()) != 0 && m_error.empty())
        m_error = cannot_write(m_name);
    return m_error;
}

Result<std::unique_ptr<TraceFile>> open_trace_file(const std::filesystem::path& file) {
    std::FILE* opened =
        file == standard_output ? open_standard_output() : std::fopen(file.c_str(), "w");
    if (opened == nullptr) return cannot_write(file);
    return std::unique_ptr<TraceFile>(new TraceFile(opened, file));
}

}  // namespace platform::trace
