#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::text {
class CodePage;
}
namespace platform::trace {
class Trace;
}

namespace platform::desktop {

// A start of the shell's, as the panel saw it: ShellExecuteEx tells its caller only whether the
// program was found.
struct ProgramStart {
    std::u16string program;  // the file the shell resolved
    std::optional<std::u16string> parameters;
    bool on_host = false;      // run on the host, not on the panel
    bool panel_shell = false;  // the panel's own shell, which the panel runs itself
};

// What the panel's own shell program is given beyond the Win32 calls, which it makes like any
// program of the panel: the panel's code page and trace, and what the panel knows of the
// programs the shell starts.
struct PanelServices {
    const text::CodePage& code_page;
    trace::Trace& trace;
    // The shell's last start, unless it started nothing or failed.
    std::function<std::optional<ProgramStart>()> last_start;
    // Waits while the host program of the last start runs, the panel idling meanwhile.
    std::function<void()> wait_for_host_program;
};

}  // namespace platform::desktop
