#pragma once

#include "platform/result.h"
#include "platform/trace/trace.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::trace {

class TraceFile;

// The file name that stands for standard output.
inline const std::filesystem::path standard_output = "-";

// Creates the file, or takes standard output for standard_output; or says why it could not be
// created.
Result<std::unique_ptr<TraceFile>> open_trace_file(const std::filesystem::path& file);

// A trace written as JSON Lines. Each event is flushed as it is written, so that the file
// holds everything up to an abrupt end; one file takes the events of every boot of a run.
class TraceFile {
public:
    // After a write fails, or the file is closed, nothing more is written: a trace with a gap
    // would mislead.
    void write(const Event& event);
    // Why the trace could not be written, naming the file; empty while every write went through.
    const std::string& error() const { return m_error; }
    // Closes the file; returns error(), or why the close failed, or an empty string.
    std::string close();

private:
    friend Result<std::unique_ptr<TraceFile>> open_trace_file(const std::filesystem::path& file);
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    TraceFile(std::FILE* file, std::filesystem::path name)
        : m_file(file), m_name(std::move(name)) {}

    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::filesystem::path m_name;
    std::string m_error;
};

}  // namespace platform::trace
