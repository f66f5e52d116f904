#include "platform/desktop/shell_program.h"

#include <winuser.h>

namespace platform::desktop {

ShellProgram::ShellProgram(const PanelServices& services, GoingOn going_on)
    : m_services(services), m_going_on(going_on) {}

void ShellProgram::run() {
    const std::optional<ProgramStart> started = m_services.last_start();
    if (!started) return;
    if (started->on_host) {
        // Nothing of the panel's own is on the screen, so the run ends with the program.
        if (m_going_on == GoingOn::until_switched_off) m_services.wait_for_host_program();
        return;
    }
    take_screen(*started);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // Let go only here, out of the stand-in's own window procedure.
        if (m_stand_in && m_stand_in->ended()) leave_stand_in();
    }
}

void ShellProgram::show_desktop() {
    m_desktop = std::make_unique<Desktop>(
        m_services, [this](const ProgramStart& start) { take_screen(start); });
    m_desktop->show();
}

// The desktop is back: uncovered where it lay under the stand-in, shown anew where the
// launcher's program had the screen alone.
void ShellProgram::leave_stand_in() {
    m_stand_in.reset();
    if (!m_desktop) show_desktop();
}

// The desktop comes with the panel's shell; once it runs, the shell started again opens a
// window of its own like any other program.
void ShellProgram::take_screen(const ProgramStart& started) {
    if (!m_desktop && started.panel_shell) {
        show_desktop();
    } else if (started.on_host) {
        m_services.wait_for_host_program();
    } else {
        m_stand_in = std::make_unique<StandIn>(m_services, started.program, started.parameters);
    }
}

}  // namespace platform::desktop
