#include "platform/trace/trace_file.h"

#include <cerrno>
#include <cstring>

namespace platform::trace {

void TraceFile::write(const Event& event) {
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(line.c_str(), m_file.get());
    std::fputc('\n', m_file.get());
    std::fflush(m_file.get());
}

TraceFileResult open_trace_file(const std::filesystem::path& file) {
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (opened == nullptr)
        return {nullptr,
                "cannot write the trace file " + file.string() + ": " + std::strerror(errno)};
    return {std::unique_ptr<TraceFile>(new TraceFile(opened)), {}};
}

}  // namespace platform::trace
