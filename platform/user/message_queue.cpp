#include "platform/user/message_queue.h"

#include <algorithm>

namespace platform::user {

void MessageQueue::drop_window(HWND window) {
    std::erase_if(m_messages, [window](const MSG& message) { return message.hwnd == window; });
}

std::optional<int> MessageQueue::take_quit(bool remove) {
    const std::optional<int> quit = m_quit;
    if (remove) m_quit.reset();
    return quit;
}

}  // namespace platform::user
