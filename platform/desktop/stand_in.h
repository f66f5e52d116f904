#pragma once

#include "platform/desktop/panel_services.h"
#include "platform/gdi/geometry.h"

#include <wingdi.h>

#include <array>
#include <optional>
#include <string>

namespace platform::desktop {

// Where the stand-in's close box is, in the client coordinates of a screen of that width.
gdi::Rect close_box_of(int screen_width);

// A panel program that is not run on the host: a screen-wide window in its place, titled with
// the program's path, whose lines name the program, its path and its command line, so that the
// screen says what the device would be running. Escape, or a tap on its close box at the top
// right, ends the program it stands for: traced as {"event":"program_end","file":...,
// "by":"escape"} (or "close_box"), and then ended() holds, for its owner to let it go.
class StandIn {
public:
    StandIn(const PanelServices& services, const std::u16string& program,
            const std::optional<std::u16string>& command_line);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool ended() const { return m_ended; }

private:
    void add_lines(const std::u16string& program,
                   const std::optional<std::u16string>& command_line);
    void paint_close_box(HDC dc);
    void end(const char* by);

    PanelServices m_services;
    std::u16string m_program;
    HBRUSH m_background = nullptr;
    HBRUSH m_close_ink = nullptr;
    HBRUSH m_close_frame = nullptr;
    std::array<HFONT, 3> m_fonts{};  // the name's, the details', the note's
    HWND m_window = nullptr;
    gdi::Rect m_close_box{};
    bool m_close_pressed = false;  // a press that began on the close box
    bool m_ended = false;
};

}  // namespace platform::desktop
