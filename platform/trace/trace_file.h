#pragma once

#include "platform/trace/trace.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::trace {

// A trace written as JSON Lines. Each event is flushed as it is written, so that the file
// holds everything up to an abrupt end; one file takes the events of every boot of a run.
class TraceFile {
public:
    void write(const Event& event);

private:
    friend struct TraceFileResult open_trace_file(const std::filesystem::path& file);
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    explicit TraceFile(std::FILE* file) : m_file(file) {}
    std::unique_ptr<std::FILE, FileCloser> m_file;
};

// The opened file, or why it could not be created.
struct TraceFileResult {
    std::unique_ptr<TraceFile> file;
    std::string error;
};

TraceFileResult open_trace_file(const std::filesystem::path& file);

}  // namespace platform::trace
