#include "platform/user/current_window_manager.h"

#include <cstdio>
#include <cstdlib>

namespace platform::user {
namespace {
WindowManager* current = nullptr;
}

WindowManager& current_window_manager() {
    if (current == nullptr) {
        std::fputs("vantrel: a window procedure was called with no window manager current\n",
                   stderr);
        std::abort();
    }
    return *current;
}

WindowManagerScope::WindowManagerScope(WindowManager& windows) : m_previous(current) {
    current = &windows;
}

WindowManagerScope::~WindowManagerScope() {
    current = m_previous;
}

}  // namespace platform::user
