#pragma once

#include "platform/storage/descriptor.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::shell {

// A program started on the host for the panel: it runs in a session of its own with no input.
// It is waited for only when asked, and reaped when its owner goes if it has finished by then.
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
    // Nothing while it runs; once it has ended, its exit status (128 + the signal when one
    // ended it, -1 when something else reaped it). The first look after its end reaps it.
    std::optional<int> exit_status();
    // Ends it, and everything it started in its session, at once; then reaps it.
    void end();

private:
    explicit HostProcess(pid_t pid) : m_pid(pid) {}
    void reap(int options);

    pid_t m_pid;
    std::optional<int> m_exit_status;
};

}  // namespace platform::shell
