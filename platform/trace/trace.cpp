#include "platform/trace/trace.h"

#include "platform/text/utf.h"

#include <cerrno>
#include <cstring>

namespace platform::trace {

void Trace::record(Event event) {
    if (m_file) {
        const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(line.c_str(), m_file.get());
        std::fputc('\n', m_file.get());
        std::fflush(m_file.get());
    }
    for (const auto& listener : m_listeners) listener(event);
    if (m_keep_events) m_events.push_back(std::move(event));
}

std::vector<Event> Trace::events_named(std::string_view name) const {
    std::vector<Event> found;
    for (const auto& event : m_events) {
        if (event.value("event", "") == name) found.push_back(event);
    }
    return found;
}

std::string Trace::write_to(const std::filesystem::path& file) {
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (opened == nullptr) {
        return "cannot write the trace file " + file.string() + ": " + std::strerror(errno);
    }
    m_file.reset(opened);
    return {};
}

Event::value_type text_value(const char16_t* text) {
    if (text == nullptr) return nullptr;
    return text::to_utf8(text);
}

}  // namespace platform::trace
