#pragma once

namespace platform::user {
class WindowManager;
class MessageBoxes;
}  // namespace platform::user
namespace platform::shell {
class Shell;
}
namespace platform::storage {
class Storage;
}
namespace platform::text {
class CodePage;
}
namespace platform::trace {
class Trace;
}

namespace platform::desktop {

// What the panel's own shell program uses of the panel it runs on.
struct PanelServices {
    user::WindowManager& windows;
    user::MessageBoxes& message_boxes;
    shell::Shell& shell;
    storage::Storage& storage;
    const text::CodePage& code_page;
    trace::Trace& trace;
};

}  // namespace platform::desktop
