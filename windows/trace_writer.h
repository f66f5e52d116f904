#pragma once

// The trace of the calls the launcher makes, written as the panel writes its own: one JSON
// object a line, its fields in the order they were added, flushed per event, to the file that
// VANTREL_TRACE names. Without that variable nothing is written.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::windows {

class Event {
public:
    explicit Event(std::string_view name);

    // A text of the program's: UTF-8 in the trace, JSON null when there is none.
    Event& text(std::string_view key, const wchar_t* value);
    Event& utf8(std::string_view key, std::string_view value);
    Event& number(std::string_view key, std::int64_t value);
    Event& flag(std::string_view key, bool value);
    Event& null(std::string_view key);

    const std::string& json() const { return m_json; }

private:
    void key(std::string_view name);

    std::string m_json;
};

// Opens the trace file once, at start; false with the reason when it cannot be made.
bool open_trace(std::string& error);
bool tracing();
void record(Event& event);

}  // namespace vantrel::windows
