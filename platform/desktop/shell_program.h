#pragma once

#include "platform/desktop/desktop.h"
#include "platform/desktop/panel_services.h"
#include "platform/desktop/stand_in.h"

#include <memory>

namespace platform::desktop {

// How long the panel goes on once its launcher has ended.
enum class GoingOn {
    // Nobody is at the panel: the screen is drawn once, for its picture, and a program of the
    // host is left to run on its own.
    first_frame,
    // A person at the window, or a script: until the panel is switched off.
    until_switched_off,
};

// What the panel runs once its launcher has ended, as the device does: the program the launcher
// had the shell start takes the screen and the panel goes on. The panel's own shell is its
// desktop; a panel program stands in a window of its own, unless it runs on the host, when the
// panel waits for it to end. A stand-in that ends its program brings back the desktop, so that
// one shortcut can be tried after another.
class ShellProgram {
public:
    ShellProgram(const PanelServices& services, GoingOn going_on);
    ShellProgram(const ShellProgram&) = delete;
    ShellProgram& operator=(const ShellProgram&) = delete;

    // Shows what the shell's last start puts on the screen and handles the panel's messages
    // until it is switched off, or until the launcher's host program ends. Returns at once when
    // the shell started nothing.
    void run();

private:
    void take_screen(const ProgramStart& started);
    void show_desktop();
    // Once a stand-in has ended its program.
    void leave_stand_in();

    PanelServices m_services;
    GoingOn m_going_on;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<StandIn> m_stand_in;
};

}  // namespace platform::desktop
