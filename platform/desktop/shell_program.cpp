#include "platform/desktop/shell_program.h"

#include "platform/shell/shell.h"
#include "platform/user/window_manager.h"

namespace platform::desktop {

ShellProgram::ShellProgram(const PanelServices& services, GoingOn going_on)
    : m_services(services), m_going_on(going_on) {}

void ShellProgram::run() {
    const std::vector<shell::ShellRequest>& requests = m_services.shell.requests();
    if (requests.empty() || !requests.back().ok) return;
    if (requests.back().host_started) {
        // Nothing of the panel's own is on the screen, so the run ends with the program.
        if (m_going_on == GoingOn::until_switched_off) wait_for_host_program();
        return;
    }
    take_screen(requests.back());
    user::WindowManager& windows = m_services.windows;
    MSG message;
    while (windows.get_message(message, nullptr, 0, 0)) {
        windows.translate_message(message);
        windows.dispatch_message(message);
        // Let go only here, out of the stand-in's own window procedure.
        if (m_stand_in && m_stand_in->ended()) leave_stand_in();
    }
}

void ShellProgram::show_desktop() {
    m_desktop = std::make_unique<Desktop>(
        m_services, [this](const shell::ShellRequest& request) { take_screen(request); });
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
void ShellProgram::take_screen(const shell::ShellRequest& started) {
    if (!m_desktop && shell::is_panel_shell(*started.resolved)) {
        show_desktop();
    } else if (started.host_started) {
        wait_for_host_program();
    } else {
        m_stand_in = std::make_unique<StandIn>(m_services, *started.resolved, started.parameters);
    }
}

void ShellProgram::wait_for_host_program() {
    m_services.shell.wait_for_last_program(
        [&windows = m_services.windows](std::chrono::milliseconds at_most) {
            return windows.pass_time(at_most);
        });
}

}  // namespace platform::desktop
