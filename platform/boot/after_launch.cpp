/*
 * Connects a panel to the desktop's shell program: the panel's shell and windows are wrapped in
 * callbacks, and a ShellProgram is run on them.
 */
#include "platform/boot/after_launch.h"

#include "platform/panel/panel.h"
#include "platform/shell/shell.h"
#include "platform/user/window_manager.h"

namespace platform::boot {

// The callbacks keep references to the panel's shell and windows, so the panel must outlive the
// returned services.
desktop::PanelServices shell_services(Panel& panel) {
    shell::Shell& shell = panel.shell();
    user::WindowManager& windows = panel.windows();
    return {panel.code_page(), panel.trace(),
            [&shell]() -> std::optional<desktop::ProgramStart> {
                const std::vector<shell::ShellRequest>& requests = shell.requests();
                // Only the newest request counts: when it failed, nothing is returned even if an
                // earlier one succeeded.
                if (requests.empty() || !requests.back().ok) return std::nullopt;
                const shell::ShellRequest& last = requests.back();
                return desktop::ProgramStart{*last.resolved, last.parameters, last.host_started,
                                             shell::is_panel_shell(*last.resolved)};
            },
            [&shell, &windows] {
                shell.wait_for_last_program([&windows](std::chrono::milliseconds at_most) {
                    return windows.pass_time(at_most);
                });
            }};
}

void go_on_after_launch(Panel& panel, desktop::GoingOn going_on) {
    desktop::ShellProgram program(shell_services(panel), going_on);
    program.run();
}

}  // namespace platform::boot
