#include "platform/trace/trace.h"

#include "platform/text/utf.h"

#include <algorithm>

namespace platform::trace {

void Trace::add_listener(Listener listener, Transfers transfers) {
    m_listeners.push_back({std::move(listener), transfers});
}

void Trace::record(Event event) {
    for (const auto& heard : m_listeners) heard.listener(event);
    if (m_keep_events) m_events.push_back(std::move(event));
}

void Trace::record(const Transfer& transfer) {
    for (const auto& listener : m_transfer_listeners) listener(transfer);
    const auto hears_transfers = [](const HeardBy& heard) {
        return heard.transfers == Transfers::as_events;
    };
    if (!m_keep_events && std::ranges::none_of(m_listeners, hears_transfers)) return;
    // Built in place: an initializer list would copy each value once more.
    Event event = Event::object();
    auto& fields = event.get_ref<Event::object_t&>();
    fields.reserve(4);
    fields.emplace_back("event", transfer.kind);
    fields.emplace_back("from", text_value(transfer.from));
    fields.emplace_back("to", text_value(transfer.to));
    fields.emplace_back("ok", transfer.ok);
    for (const auto& heard : m_listeners) {
        if (hears_transfers(heard)) heard.listener(event);
    }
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
