#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::trace {

using Event = nlohmann::ordered_json;

// A copy, move or replacement of a file: the one kind of event a boot makes by the thousand, so
// it reaches its own listeners as it stands and becomes an event only where events are kept or
// a listener hears transfers as events.
struct Transfer {
    const char* kind;  // "copy", "move" or "replace", the event's name
    const char16_t* from;
    const char16_t* to;
    bool ok;
};

// What the panel saw, in the order it happened: kept in memory for the tests, and handed to
// listeners (the run's summary, a trace file) as it happens.
class Trace {
public:
    using Listener = std::function<void(const Event&)>;
    using TransferListener = std::function<void(const Transfer&)>;
    // Whether a listener hears transfers as events too.
    enum class Transfers { as_events, not_heard };

    void record(Event event);
    void record(const Transfer& transfer);
    // Whether an event recorded now would be kept or handed on: a site whose event costs
    // something to build asks first.
    bool listening() const { return m_keep_events || !m_listeners.empty(); }
    // A long run need not hold its whole history: listeners and the file still see every event.
    void keep_events(bool keep) { m_keep_events = keep; }
    void add_listener(Listener listener, Transfers transfers = Transfers::as_events);
    void add_transfer_listener(TransferListener listener) {
        m_transfer_listeners.push_back(std::move(listener));
    }
    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> events_named(std::string_view name) const;

private:
    std::vector<Event> m_events;
    struct HeardBy {
        Listener listener;
        Transfers transfers;
    };

    std::vector<HeardBy> m_listeners;
    std::vector<TransferListener> m_transfer_listeners;
    bool m_keep_events = true;
};

// Panel texts in trace events are UTF-8; a null panel text is JSON null.
Event::value_type text_value(const char16_t* text);

}  // namespace platform::trace
