#pragma once

#include "platform/shell/error.h"
#include "platform/shell/host_process.h"
#include "platform/shell/shell_request.h"
#include "platform/shell/shell_settings.h"

#include <shellapi.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {
class Storage;
}
namespace platform::trace {
class Trace;
}

namespace platform::shell {

// How often a wait for a host program looks whether it has ended.
inline constexpr std::chrono::milliseconds host_program_poll{20};

// The panel's shell. It finds the program on the panel's storage and reports it started, never
// waiting for it; a host program behind it runs only when the settings allow host programs.
class Shell {
public:
    // Lets up to the time given pass; false once the panel has been switched off.
    using Idle = std::function<bool(std::chrono::milliseconds)>;

    Shell(const ShellSettings& settings, storage::Storage& storage, trace::Trace& trace);

    // Records the request and starts its file: Error::file_not_found when the file is missing or
    // a folder, Error::invalid_parameter when the request is malformed or absent.
    Error execute(SHELLEXECUTEINFO* info);
    const std::vector<ShellRequest>& requests() const { return m_requests; }
    // Waits while the host program of the last request runs, letting the panel idle. When the
    // panel is switched off meanwhile the program is ended, with everything it started.
    // Its end is traced. False when the panel ended it; true when it ended by itself, or the
    // last request started none.
    bool wait_for_last_program(const Idle& idle);

private:
    bool start_on_host(const ShellRequest& request);

    ShellSettings m_settings;
    storage::Storage& m_storage;
    trace::Trace& m_trace;
    std::vector<ShellRequest> m_requests;
    std::vector<HostProcess> m_host_processes;
};

// Where the shell looks for a file: a bare name in "\Windows", any other path from the root,
// since the panel has no current folder.
std::u16string resolve_program_path(std::u16string_view file);

// Whether a resolved path is the panel's own shell, "\Windows\explorer.exe", which the panel
// runs itself and never as a host program.
bool is_panel_shell(std::u16string_view resolved);

}  // namespace platform::shell
