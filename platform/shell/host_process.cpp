#include "platform/shell/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

extern char** environ;

namespace platform::shell {
namespace {

// In the child between fork and exec, where only async-signal-safe calls may be made. Writes
// the errno of what failed to report and never returns.
[[noreturn]] void run_child(int program, char* const* arguments, int report) {
    int error = 0;
    // The panel ignores a broken pipe; the program gets the host's default again.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &default_action, nullptr);
    // Where the panel itself runs without input, the program may sit where the input goes.
    if (program == STDIN_FILENO) program = fcntl(program, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int input = open("/dev/null", O_RDONLY);
    if (program < 0 || input < 0 || dup2(input, STDIN_FILENO) < 0 || setsid() < 0) {
        error = errno;
    } else {
        if (input != STDIN_FILENO) close(input);
        execveat(program, "", arguments, environ, AT_EMPTY_PATH);
        // A script's interpreter is handed the program as /dev/fd/N: the host refuses that
        // start (ENOENT) while the descriptor closes on exec, so for a script it is kept open.
        if (errno == ENOENT && fcntl(program, F_SETFD, 0) == 0) {
            execveat(program, "", arguments, environ, AT_EMPTY_PATH);
        }
        error = errno;
    }
    while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

}  // namespace

std::optional<HostProcess> HostProcess::start(const storage::Descriptor& program,
                                              const std::string& name,
                                              const std::optional<std::string>& command_line) {
    std::string program_name = name;
    std::string argument = command_line.value_or(std::string());
    std::vector<char*> arguments{program_name.data()};
    if (!argument.empty()) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    // The start closes the report's writing end; a child that fails writes why first.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
    storage::Descriptor report_read(report[0]);
    storage::Descriptor report_write(report[1]);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) run_child(program.get(), arguments.data(), report_write.get());
    report_write.close();

    int error = 0;
    ssize_t count = 0;
    do {
        count = read(report_read.get(), &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    if (count != static_cast<ssize_t>(sizeof error)) return HostProcess(pid);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

HostProcess::HostProcess(HostProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, 0)), m_exit_status(std::exchange(other.m_exit_status, {})) {}

HostProcess::~HostProcess() {
    reap(WNOHANG);
}

void HostProcess::reap(int options) {
    if (m_pid <= 0 || m_exit_status) return;
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(m_pid, &status, options);
    } while (reaped < 0 && errno == EINTR);
    // A child reaped elsewhere is gone all the same.
    if (reaped < 0) m_exit_status = -1;
    if (reaped <= 0) return;
    m_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> HostProcess::exit_status() {
    reap(WNOHANG);
    return m_exit_status;
}

// The program leads its own session and so its own process group, which goes whole.
void HostProcess::end() {
    if (m_pid <= 0 || m_exit_status) return;
    kill(-m_pid, SIGKILL);
    reap(0);
}

}  // namespace platform::shell
