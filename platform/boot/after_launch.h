#pragma once

#include "platform/desktop/panel_services.h"
#include "platform/desktop/shell_program.h"

namespace platform {
class Panel;
}

namespace platform::boot {

// What the panel's own shell program is given of the panel.
desktop::PanelServices shell_services(Panel& panel);

// Once the launcher has ended, the panel goes on with what the launcher started.
void go_on_after_launch(Panel& panel, desktop::GoingOn going_on);

}  // namespace platform::boot
