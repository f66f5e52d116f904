#pragma once

#include "platform/storage/descriptor.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace platform::shell {

// How long the panel's end of a host program may take before the panel gives up on what is
// left of it and goes on.
inline constexpr std::chrono::milliseconds host_program_end_patience{2000};

// A program started on the host for the panel: it runs in a session of its own with no input,
// under a keeper of its own (keeper.h) that holds everything it starts. It is waited for only
// when asked; when its owner goes first, it is left to run on its own.
class HostProcess {
public:
    // Starts the file the descriptor stands for, never a file found again by its path, which
    // may name another by then. The program is called by its name and gets the panel's command
    // line as its one argument, when there is one.
    static std::optional<HostProcess> start(const storage::Descriptor& program,
                                            const std::string& name,
                                            const std::optional<std::string>& command_line);

    HostProcess(HostProcess&& other) noexcept = default;
    HostProcess& operator=(HostProcess&& other) = delete;
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess();

    // Nothing while it runs; once it has ended, its exit status (128 + the signal when one
    // ended it, -1 when something else reaped its keeper). The first look after its end reaps
    // its keeper.
    std::optional<int> exit_status();
    // Ends it and everything it started, wherever that went: its session, a session or group
    // of a descendant's own, or the keeper's care once the parent has gone. Returns when all
    // of it has ended, or after host_program_end_patience at most.
    void end();

private:
    HostProcess(storage::Descriptor keeper, storage::Descriptor requests)
        : m_keeper(std::move(keeper)), m_requests(std::move(requests)) {}
    bool request(char request);
    bool keeper_ended_within(std::chrono::milliseconds patience);
    void reap(int options);

    // A process descriptor: it names the keeper and no later process of the same ID.
    storage::Descriptor m_keeper;
    storage::Descriptor m_requests;
    std::optional<int> m_exit_status;
};

}  // namespace platform::shell
