#pragma once

#include "platform/result.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::wine {

// How a program of the run is started besides its command line.
struct Spawn {
    // Initialised here, so that a spawn written with designated members may leave them out.
    std::vector<std::string> environment = {};  // NAME=VALUE, before the inherited ones
    std::filesystem::path directory = {};       // empty: the run's own
    std::filesystem::path output = {};  // standard output and error go there; empty: nowhere
    int descriptor = -1;                // handed to the program as descriptor_number
    int descriptor_number = -1;
};

// The programs a run starts (the X server, Wine and what Wine starts), in one process group of
// their own, so that an end reaches all of them whatever they started: the group is ended whole
// when it goes, on a timeout and on a signal. The group's first program leads it.
class ProcessGroup {
public:
    ProcessGroup() = default;
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    // Starts the program, found on $PATH unless named by a path; its process ID, or why it
    // could not start.
    Result<pid_t> start(const std::vector<std::string>& command, const Spawn& how = {});
    // The status of a program it started, once it has ended (128 + the signal that ended it).
    std::optional<int> ended(pid_t pid);
    // Waits that long at most for it to end.
    std::optional<int> wait(pid_t pid, std::chrono::milliseconds patience);
    // Asks every program of the group to end, then kills what is left after a moment.
    void end();

private:
    pid_t m_group = 0;
    struct Started {
        pid_t pid;
        std::optional<int> status;
    };
    std::vector<Started> m_started;
};

// Where a program of that name would be started from, or nullopt when it is not on $PATH.
std::optional<std::filesystem::path> find_program(const std::string& name);

}  // namespace platform::wine
