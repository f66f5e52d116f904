#pragma once

#include <winuser.h>

#include <algorithm>
#include <deque>
#include <optional>

namespace platform::user {

// The panel's posted and input messages in the order they arrived, and the quit request.
class MessageQueue {
public:
    void post(const MSG& message) { m_messages.push_back(message); }
    // The first message the filter accepts; removed from the queue when remove is set. A
    // template, so that a peek at an empty queue, which every paint makes, costs nothing.
    template <class Filter>
    std::optional<MSG> take(const Filter& filter, bool remove) {
        const auto it = std::find_if(m_messages.begin(), m_messages.end(), filter);
        if (it == m_messages.end()) return std::nullopt;
        const MSG message = *it;
        if (remove) m_messages.erase(it);
        return message;
    }
    // Messages for a window that is gone are dropped.
    void drop_window(HWND window);

    void post_quit(int exit_code) { m_quit = exit_code; }
    // The quit request, once; nullopt when there is none or it was taken.
    std::optional<int> take_quit(bool remove);

private:
    std::deque<MSG> m_messages;
    std::optional<int> m_quit;
};

}  // namespace platform::user
