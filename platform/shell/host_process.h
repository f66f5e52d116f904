#pragma once

#include "platform/storage/descriptor.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::shell {

// A program started on the host for the panel, never waited for: it runs in a session of its
// own with no input, and is reaped when its owner goes if it has finished by then.
class HostProcess {
public:
    // Starts the file the descriptor stands for, never a file found again by its path, which
    // may name another by then. The program is called by its name and gets the panel's command
    // line as its one argument, when there is one.
    static std::optional<HostProcess> start(const storage::Descriptor& program,
                                            const std::string& name,
                                            const std::optional<std::string>& command_line);

    HostProcess(HostProcess&& other) noexcept;
    HostProcess& operator=(HostProcess&& other) = delete;
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess();

    pid_t pid() const { return m_pid; }

private:
    explicit HostProcess(pid_t pid) : m_pid(pid) {}

    pid_t m_pid;
};

}  // namespace platform::shell
