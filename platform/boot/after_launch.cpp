#include "platform/boot/after_launch.h"

#include "platform/panel/panel.h"

namespace platform::boot {

desktop::PanelServices shell_services(Panel& panel) {
    return {panel.windows(), panel.message_boxes(), panel.shell(),
            panel.storage(), panel.code_page(),     panel.trace()};
}

void go_on_after_launch(Panel& panel, desktop::GoingOn going_on) {
    desktop::ShellProgram program(shell_services(panel), going_on);
    program.run();
}

}  // namespace platform::boot
