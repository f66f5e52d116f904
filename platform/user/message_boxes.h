#pragma once

#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::trace {
class Trace;
}

namespace platform::user {

class WindowManager;

struct MessageBoxRecord {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};

// Message boxes: recorded, announced on the panel's console, and shown as a modal dialog drawn
// by the panel (the text wrapped between words, the caption, a row of buttons with the default
// one focused) centred over the owner or the screen. When no input comes the box is answered
// as a person pressing its first button would.
class MessageBoxes {
public:
    using Console = std::function<void(const MessageBoxRecord&)>;

    MessageBoxes(trace::Trace& trace, WindowManager& windows);

    int show(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
    const std::vector<MessageBoxRecord>& shown() const { return m_shown; }
    void set_console(Console console) { m_console = std::move(console); }

private:
    HWND create_box(HWND owner, const MessageBoxRecord& box);
    void centre(HWND box, HWND owner);

    trace::Trace& m_trace;
    WindowManager& m_windows;
    std::vector<MessageBoxRecord> m_shown;
    Console m_console;
};

}  // namespace platform::user
