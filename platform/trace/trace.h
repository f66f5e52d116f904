#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::trace {

using Event = nlohmann::ordered_json;

// What the panel saw, in the order it happened: kept in memory for the tests, and handed to
// listeners (the run's summary, a trace file) as it happens.
class Trace {
public:
    using Listener = std::function<void(const Event&)>;

    void record(Event event);
    // Whether an event recorded now would be kept or handed on: a site whose event costs
    // something to build asks first.
    bool listening() const { return m_keep_events || !m_listeners.empty(); }
    // A long run need not hold its whole history: listeners and the file still see every event.
    void keep_events(bool keep) { m_keep_events = keep; }
    void add_listener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> events_named(std::string_view name) const;

private:
    std::vector<Event> m_events;
    std::vector<Listener> m_listeners;
    bool m_keep_events = true;
};

// Panel texts in trace events are UTF-8; a null panel text is JSON null.
Event::value_type text_value(const char16_t* text);

}  // namespace platform::trace
