#include "platform/user/message_boxes.h"

#include "platform/trace/trace.h"

#include <winuser.h>

namespace platform::user {

MessageBoxes::MessageBoxes(trace::Trace& trace) : m_trace(trace) {}

int MessageBoxes::show(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    m_trace.record({{"event", "message_box"},
                    {"text", trace::text_value(text)},
                    {"caption", trace::text_value(caption)},
                    {"type", type}});
    m_shown.push_back({owner, text ? text : u"", caption ? caption : u"", type});
    if (m_console) m_console(m_shown.back());

    // The first button of each button set.
    switch (type & 0xF) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

}  // namespace platform::user
