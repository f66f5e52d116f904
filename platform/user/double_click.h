#pragma once

#include "platform/gdi/geometry.h"

#include <windef.h>

namespace platform::user {

inline constexpr DWORD double_click_time = 500;  // ms of the panel clock
inline constexpr int double_click_distance = 4;  // px in each direction

// Tells whether a stylus press completes a double click: the second of two presses on the same
// window of a class that asks for double clicks, close in time and place. A press that
// completes one starts no new pair.
class DoubleClick {
public:
    bool press(HWND window, bool class_wants_double_clicks, gdi::Point point, DWORD time);

private:
    HWND m_window = nullptr;
    gdi::Point m_point;
    DWORD m_time = 0;
};

}  // namespace platform::user
