#pragma once

#include "platform/desktop/panel_services.h"

#include <wingdi.h>

#include <array>
#include <optional>
#include <string>

namespace platform::desktop {

// A panel program that is not run on the host: a screen-wide window in its place, titled with
// the program's path, whose lines name the program, its path and its command line, so that the
// screen says what the device would be running.
class StandIn {
public:
    StandIn(const PanelServices& services, const std::u16string& program,
            const std::optional<std::u16string>& command_line);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void add_lines(const std::u16string& program,
                   const std::optional<std::u16string>& command_line);

    PanelServices m_services;
    HBRUSH m_background = nullptr;
    std::array<HFONT, 3> m_fonts{};  // the name's, the details', the note's
    HWND m_window = nullptr;
};

}  // namespace platform::desktop
