#include "platform/wine/wine_trace.h"

#include "platform/text/utf.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace platform::wine {
namespace {

// Far beyond any event; a longer line is no trace of the launcher's.
constexpr std::size_t line_limit = 1024 * 1024;

bool is_transfer(const std::string& name) {
    return name == "copy" || name == "move" || name == "replace";
}

}  // namespace

Result<trace::Event> parse_trace_line(std::string_view line) {
    if (line.size() > line_limit)
        return std::string("a trace line of the Windows build is longer than 1 MiB");
    trace::Event event = trace::Event::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("event") ||
        !event["event"].is_string())
        return "the Windows build wrote a trace line that is no event: " +
               std::string(line.substr(0, 200));
    return event;
}

void replay(const trace::Event& event, trace::Trace& trace) {
    const std::string name = event["event"].get<std::string>();
    if (!is_transfer(name)) {
        trace.record(event);
        return;
    }
    // The panel's transfer holds its paths as the launcher passed them; a path it passed none
    // for is null.
    const auto path = [&event](const char* key) -> std::optional<std::u16string> {
        const auto found = event.find(key);
        if (found == event.end() || !found->is_string()) return std::nullopt;
        return text::from_utf8(found->get_ref<const std::string&>());
    };
    const std::optional<std::u16string> from = path("from");
    const std::optional<std::u16string> to = path("to");
    const auto ok = event.find("ok");
    const char* kind = name == "copy" ? "copy" : name == "move" ? "move" : "replace";
    trace.record(trace::Transfer{kind, from ? from->c_str() : nullptr, to ? to->c_str() : nullptr,
                                 ok != event.end() && ok->is_boolean() && ok->get<bool>()});
}

std::string TraceFollower::read_chunk() {
    if (!m_stream) {
        m_stream.reset(std::fopen(m_file.c_str(), "rb"));
        // Not made yet: the Windows build has not started writing.
        if (!m_stream)
            return errno == ENOENT ? std::string() : m_file.string() + ": " + std::strerror(errno);
    }
    std::array<char, 65536> buffer;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), m_stream.get());
        m_pending.append(buffer.data(), count);
        if (m_pending.size() > line_limit && m_pending.find('\n') == std::string::npos) {
            m_pending.clear();
            return "a trace line of the Windows build is longer than 1 MiB";
        }
        if (count < buffer.size()) break;
    }
    if (std::ferror(m_stream.get())) return m_file.string() + ": " + std::strerror(errno);
    // At the end for now; the writer may add more.
    std::clearerr(m_stream.get());
    return {};
}

}  // namespace platform::wine
