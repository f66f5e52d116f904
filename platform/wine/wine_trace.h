#pragma once

#include "platform/result.h"
#include "platform/trace/trace.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform::wine {

// One line the Windows build wrote to its trace, as the event it is; or why it is none.
Result<trace::Event> parse_trace_line(std::string_view line);

// Hands an event of the Windows build to the run's trace as the panel's own site would record
// it: a copy, move or replacement as a transfer, which the summary counts, anything else as it
// stands.
void replay(const trace::Event& event, trace::Trace& trace);

// Follows the trace file the Windows build writes as it goes: each look reads the lines
// completed since the last, a line still being written is left for the next.
class TraceFollower {
public:
    explicit TraceFollower(std::filesystem::path file) : m_file(std::move(file)) {}

    // Every complete new line to on_event; an empty string, or the first line that is no
    // event (the rest is not read).
    template <class OnEvent>
    std::string read_new(OnEvent on_event) {
        std::string error = read_chunk();
        std::size_t start = 0;
        for (std::size_t end; (end = m_pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string_view line(m_pending.data() + start, end - start);
            if (line.empty()) continue;
            Result<trace::Event> event = parse_trace_line(line);
            if (!event) {
                m_pending.clear();
                return event.error();
            }
            on_event(*event);
        }
        m_pending.erase(0, start);
        return error;
    }
    // What is left after the writer ended: a last line without its line end.
    const std::string& unfinished() const { return m_pending; }

private:
    std::string read_chunk();

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::filesystem::path m_file;
    std::unique_ptr<std::FILE, FileCloser> m_stream;
    std::string m_pending;
};

}  // namespace platform::wine
