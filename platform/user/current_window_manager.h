#pragma once

namespace platform::user {

class WindowManager;

// Window procedures are called with nothing but the window and the message; they find the
// window manager that calls them here. The panel makes its own current while it is the current
// panel. Calling it with none current is a programming error and aborts with a message.
WindowManager& current_window_manager();

// Makes a window manager current for its lifetime and restores the previous one afterwards.
class WindowManagerScope {
public:
    explicit WindowManagerScope(WindowManager& windows);
    ~WindowManagerScope();
    WindowManagerScope(const WindowManagerScope&) = delete;
    WindowManagerScope& operator=(const WindowManagerScope&) = delete;

private:
    WindowManager* m_previous;
};

}  // namespace platform::user
