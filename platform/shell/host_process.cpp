#include "platform/shell/host_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <utility>
#include <vector>

extern char** environ;

namespace platform::shell {
namespace {

// Frees the spawn attributes and file actions whatever way start() leaves.
struct SpawnSetup {
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

}  // namespace

std::optional<HostProcess> HostProcess::start(const std::filesystem::path& program,
                                              const std::optional<std::string>& command_line) {
    SpawnSetup setup;
    if (posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID) != 0 ||
        posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0) != 0) {
        return std::nullopt;
    }
    std::string program_text = program.string();
    std::string argument = command_line.value_or(std::string());
    std::vector<char*> arguments{program_text.data()};
    if (!argument.empty()) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, program_text.c_str(), &setup.actions, &setup.attributes, arguments.data(),
                    environ) != 0) {
        return std::nullopt;
    }
    return HostProcess(pid);
}

HostProcess::HostProcess(HostProcess&& other) noexcept : m_pid(std::exchange(other.m_pid, 0)) {}

HostProcess::~HostProcess() {
    if (m_pid > 0) waitpid(m_pid, nullptr, WNOHANG);
}

}  // namespace platform::shell
