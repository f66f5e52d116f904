#include "platform/trace/trace.h"

#include "platform/text/utf.h"

namespace platform::trace {

void Trace::record(Event event) {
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

Event::value_type text_value(const char16_t* text) {
    if (text == nullptr) return nullptr;
    return text::to_utf8(text);
}

}  // namespace platform::trace
