#pragma once

#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::trace {
class Trace;
}

namespace platform::user {

struct MessageBoxRecord {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};

// Message boxes of the panel. Until the panel has a screen, a box is recorded, announced on
// the panel's console, and answered as a person pressing its first button would.
class MessageBoxes {
public:
    using Console = std::function<void(const MessageBoxRecord&)>;

    explicit MessageBoxes(trace::Trace& trace);

    int show(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
    const std::vector<MessageBoxRecord>& shown() const { return m_shown; }
    void set_console(Console console) { m_console = std::move(console); }

private:
    trace::Trace& m_trace;
    std::vector<MessageBoxRecord> m_shown;
    Console m_console;
};

}  // namespace platform::user
