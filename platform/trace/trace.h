#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::trace {

using Event = nlohmann::ordered_json;

// What the panel saw, in the order it happened: kept in memory for the run's summary and the
// tests, and written as JSON Lines to a file when one is given.
class Trace {
public:
    using Listener = std::function<void(const Event&)>;

    void record(Event event);
    // A long run need not hold its whole history: listeners and the file still see every event.
    void keep_events(bool keep) { m_keep_events = keep; }
    void add_listener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> events_named(std::string_view name) const;

    // Returns an error text when the file cannot be created.
    std::string write_to(const std::filesystem::path& file);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::vector<Event> m_events;
    std::vector<Listener> m_listeners;
    bool m_keep_events = true;
    std::unique_ptr<std::FILE, FileCloser> m_file;
};

// Panel texts in trace events are UTF-8; a null panel text is JSON null.
Event::value_type text_value(const char16_t* text);

}  // namespace platform::trace
