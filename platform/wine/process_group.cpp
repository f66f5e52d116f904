/*
 * Runs programs in one process group and collects their exit statuses. start() spawns a program
 * and records its process ID, ended() polls it and remembers the status, and wait() repeats
 * ended() until a deadline. end() signals the whole group, reaps what start() recorded and resets
 * the object, so a later start() opens a new group. The object must outlive the programs' use,
 * since its destructor calls end().
 */
#include "platform/wine/process_group.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace platform::wine {
namespace {

// Folds a raw wait status into one number as shells do: an exit with 3 gives 3, a death by SIGKILL
// (9) gives 137.
int status_of(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return raw;
}

// An inherited variable is dropped when an override has the same name, compared up to the '=', so
// the program doesn't see two values: "DISPLAY=:5" given here hides an inherited "DISPLAY=:0".
std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged = overrides;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        const bool overridden = std::ranges::any_of(overrides, [name](const std::string& given) {
            return std::string_view(given).substr(0, given.find('=')) == name;
        });
        if (!overridden) merged.emplace_back(variable);
    }
    return merged;
}

// The result points into the strings, which must stay alive and unchanged while it is in use; the
// closing null is how exec finds the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& text : strings) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::optional<std::filesystem::path> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const auto end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(0, end)) / name;
        // An empty $PATH entry joined with a bare name has no parent folder and is passed over.
        if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // The last folder has no colon after it, so the step is capped: "/a:/b" leaves "/b", then
        // nothing.
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return std::nullopt;
}

ProcessGroup::~ProcessGroup() {
    end();
}

Result<pid_t> ProcessGroup::start(const std::vector<std::string>& command, const Spawn& how) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Zero puts the first program in a new group numbered by its own process ID; later ones join
    // that group.
    posix_spawnattr_setpgroup(&attributes, m_group);
    // The run's own handling of its stop signals is not the program's.
    sigset_t defaults;
    // Ignored and blocked signals stay so across exec, so both are reset; otherwise the SIGTERM of
    // end() could pass a program by.
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string output = how.output.empty() ? "/dev/null" : how.output.string();
    // Appending lets several programs share one log without overwriting each other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (how.descriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, how.descriptor, how.descriptor_number);
    // File actions run in the order they were added, so a relative output path has already been
    // opened from the run's own directory.
    if (!how.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, how.directory.c_str());

    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = environment_with(how.environment);
    const auto argv = pointers(arguments);
    const auto envp = pointers(environment);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno. The command must hold at least the
    // program's name.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return "cannot start " + command.front() + ": " + std::strerror(failed);
    if (m_group == 0) m_group = pid;
    m_started.push_back({pid, std::nullopt});
    return pid;
}

std::optional<int> ProcessGroup::ended(pid_t pid) {
    const auto started = std::ranges::find(m_started, pid, &Started::pid);
    if (started == m_started.end()) return std::nullopt;
    // A process can be reaped only once, so a status already collected is answered from the
    // record.
    if (started->status) return started->status;
    int raw = 0;
    if (::waitpid(pid, &raw, WNOHANG) == pid) started->status = status_of(raw);
    return started->status;
}

// Checks before looking at the clock, so a patience of zero still polls once.
std::optional<int> ProcessGroup::wait(pid_t pid, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (const std::optional<int> status = ended(pid)) return status;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ProcessGroup::end() {
    // With no group, kill(-0) would signal the caller's own group.
    if (m_group == 0) return;
    ::kill(-m_group, SIGTERM);
    const auto all_ended = [this] {
        return std::ranges::all_of(
            m_started, [this](const Started& started) { return ended(started.pid).has_value(); });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!all_ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Whatever is left of the group, the programs it started included, goes now.
    ::kill(-m_group, SIGKILL);
    // This waitpid blocks, which is why it comes after SIGKILL.
    for (Started& started : m_started) {
        int raw = 0;
        if (!started.status && ::waitpid(started.pid, &raw, 0) == started.pid)
            started.status = status_of(raw);
    }
    m_group = 0;
    m_started.clear();
}

}  // namespace platform::wine
