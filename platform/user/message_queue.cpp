#include "platform/user/message_queue.h"

#include <algorithm>

namespace platform::user {

std::optional<MSG> MessageQueue::take(const Filter& filter, bool remove) {
    const auto it = std::find_if(m_messages.begin(), m_messages.end(), filter);
    if (it == m_messages.end()) return std::nullopt;
    const MSG message = *it;
    if (remove) m_messages.erase(it);
    return message;
}

void MessageQueue::drop_window(HWND window) {
    std::erase_if(m_messages, [window](const MSG& message) { return message.hwnd == window; });
}

std::optional<int> MessageQueue::take_quit(bool remove) {
    const std::optional<int> quit = m_quit;
    if (remove) m_quit.reset();
    return quit;
}

}  // namespace platform::user
