#include "platform/user/double_click.h"

#include <cstdlib>

namespace platform::user {

bool DoubleClick::press(HWND window, bool class_wants_double_clicks, gdi::Point point, DWORD time) {
    const bool completes = class_wants_double_clicks && m_window == window &&
                           time - m_time <= double_click_time &&
                           std::abs(point.x - m_point.x) <= double_click_distance &&
                           std::abs(point.y - m_point.y) <= double_click_distance;
    m_window = completes ? nullptr : window;
    m_point = point;
    m_time = time;
    return completes;
}

}  // namespace platform::user
