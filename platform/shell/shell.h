#pragma once

#include "platform/panel/profile.h"
#include "platform/shell/host_process.h"
#include "platform/shell/shell_request.h"

#include <shellapi.h>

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

// The panel's shell. It finds the program on the panel's storage and reports it started, never
// waiting for it; a host program behind it runs only when the settings allow host programs.
class Shell {
public:
    Shell(const ShellSettings& settings, storage::Storage& storage, trace::Trace& trace);

    // ShellExecuteEx: FALSE with ERROR_FILE_NOT_FOUND when the file is missing or a folder.
    BOOL execute(SHELLEXECUTEINFO* info);
    const std::vector<ShellRequest>& requests() const { return m_requests; }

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

}  // namespace platform::shell
