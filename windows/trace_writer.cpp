/*
 * Builds trace events as JSON text and appends each as one line to a file chosen at start. An
 * Event opens its object with its name as the first field, and each later call adds a key and
 * value and returns the event, so calls chain. The object stays unclosed until record adds the
 * brace and newline. The file handle is shared: open_trace sets it, and while it is invalid
 * tracing is false and record does nothing.
 */
#include "windows/trace_writer.h"

#include "platform/text/utf.h"

#include <cstdio>
#include <string>

namespace vantrel::windows {
namespace {

HANDLE trace_file = INVALID_HANDLE_VALUE;

// Escaped as the panel's JSON writer escapes: the two that must be, the short forms of the
// common controls, the other controls as \u00XX; every other byte as it is.
void append_string(std::string& json, std::string_view text) {
    json += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\b':
                json += "\\b";
                break;
            case '\f':
                json += "\\f";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                // Without the cast a signed char would make UTF-8 bytes from 0x80 up negative, and
                // they would be escaped as controls.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned char>(c));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    json += '"';
}

}  // namespace

Event::Event(std::string_view name) : m_json("{") {
    utf8("event", name);
}

void Event::key(std::string_view name) {
    // A length of 1 means only the opening brace is there, so the first field gets no comma.
    if (m_json.size() > 1) m_json += ',';
    append_string(m_json, name);
    m_json += ':';
}

Event& Event::text(std::string_view name, const wchar_t* value) {
    if (value == nullptr) return null(name);
    const std::wstring_view units(value);
    // Valid because wchar_t is a 16-bit UTF-16 unit on Windows.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(units.data()), units.size());
    return utf8(name, platform::text::to_utf8(text));
}

Event& Event::utf8(std::string_view name, std::string_view value) {
    key(name);
    append_string(m_json, value);
    return *this;
}

// 64 bits keep a DWORD unsigned: 0xFFFFFFFF is written as 4294967295.
Event& Event::number(std::string_view name, std::int64_t value) {
    key(name);
    m_json += std::to_string(value);
    return *this;
}

Event& Event::flag(std::string_view name, bool value) {
    key(name);
    m_json += value ? "true" : "false";
    return *this;
}

Event& Event::null(std::string_view name) {
    key(name);
    m_json += "null";
    return *this;
}

bool open_trace(std::string& error) {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetEnvironmentVariableW(L"VANTREL_TRACE", path, MAX_PATH * 4);
    // Not an error: without a path the program runs untraced.
    if (length == 0) return true;
    // When the buffer is too small the call returns the size it needs, terminator included, so a
    // path of 1040 units or more ends here.
    if (length >= MAX_PATH * 4) {
        error = "the trace file's path in VANTREL_TRACE is too long";
        return false;
    }
    // Others may read the trace while it grows; an earlier file at that path is emptied.
    trace_file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (trace_file != INVALID_HANDLE_VALUE) return true;
    error = "cannot write the trace file " +
            platform::text::to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(path))) +
            " (error " + std::to_string(GetLastError()) + ")";
    return false;
}

bool tracing() {
    return trace_file != INVALID_HANDLE_VALUE;
}

// Unbuffered: an event written is in the file even when the process is ended at once after it.
void record(Event& event) {
    if (!tracing()) return;
    // The brace goes on a copy, leaving the event itself open.
    std::string line = event.json() + "}\n";
    DWORD written = 0;
    WriteFile(trace_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace vantrel::windows
