#pragma once

#include "platform/desktop/shell_program.h"

namespace platform {
class Panel;
}

namespace platform::runner {

// Once the launcher has ended, the panel goes on with what the launcher started.
void go_on_after_launch(Panel& panel, desktop::GoingOn going_on);

}  // namespace platform::runner
