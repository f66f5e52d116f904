#include "platform/shell/host_process.h"

#include "platform/shell/keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform::shell {
namespace {

// A keeper asked to go leaves at once.
constexpr std::chrono::milliseconds keeper_leave_patience{1000};

// By the system call: the C library's own declarations are not all usable from C++.
int open_process(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void kill_process(int process) {
    syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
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

    // The start closes the report's writing end; a start that fails writes why first.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
    storage::Descriptor report_read(report[0]);
    storage::Descriptor report_write(report[1]);
    // A socket, so that a request to a keeper already gone raises no SIGPIPE in the panel.
    int requests[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requests) != 0) return std::nullopt;
    storage::Descriptor panel_requests(requests[0]);
    storage::Descriptor keeper_requests(requests[1]);

    KeeperStart setup{
        program.get(), arguments.data(), report_write.get(), keeper_requests.get(), {}};
    // Blocked across the fork, so that no handler of the panel's runs in the keeper; the
    // program gets the panel's mask back.
    sigset_t every_signal;
    sigfillset(&every_signal);
    pthread_sigmask(SIG_SETMASK, &every_signal, &setup.program_signals);
    const pid_t pid = fork();
    if (pid == 0) run_keeper(setup);
    pthread_sigmask(SIG_SETMASK, &setup.program_signals, nullptr);
    if (pid < 0) return std::nullopt;
    report_write.close();
    keeper_requests.close();

    // The keeper waits for its start request, so until then this ID is surely its own.
    storage::Descriptor keeper(open_process(pid));
    if (!keeper.valid()) {
        panel_requests.close();
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    HostProcess process(std::move(keeper), std::move(panel_requests));
    if (!process.request(keeper_start)) return std::nullopt;

    int error = 0;
    ssize_t count = 0;
    do {
        count = read(report_read.get(), &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    // A program that did not start has ended its keeper too, which its owner's end reaps.
    if (count == static_cast<ssize_t>(sizeof error)) return std::nullopt;
    return process;
}

HostProcess::~HostProcess() {
    if (!m_keeper.valid() || m_exit_status) return;
    // The keeper goes and leaves the program to run on its own, as the panel leaves a program it
    // does not wait for; the keeper's own end is reaped here.
    m_requests.close();
    if (keeper_ended_within(keeper_leave_patience)) reap(WNOHANG);
}

bool HostProcess::request(char request) {
    ssize_t count = 0;
    do {
        count = send(m_requests.get(), &request, 1, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count == 1;
}

bool HostProcess::keeper_ended_within(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    pollfd keeper{m_keeper.get(), POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = poll(&keeper, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

void HostProcess::reap(int options) {
    if (!m_keeper.valid() || m_exit_status) return;
    siginfo_t info{};
    int result = 0;
    do {
        result = waitid(P_PIDFD, static_cast<id_t>(m_keeper.get()), &info, WEXITED | options);
    } while (result < 0 && errno == EINTR);
    // A keeper reaped elsewhere is gone all the same.
    if (result < 0) m_exit_status = -1;
    if (result < 0 || info.si_pid == 0) return;
    // The keeper ends with its program's status.
    m_exit_status = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

std::optional<int> HostProcess::exit_status() {
    reap(WNOHANG);
    return m_exit_status;
}

void HostProcess::end() {
    if (!m_keeper.valid() || m_exit_status) return;
    // A keeper that has gone already had nothing left to end.
    request(keeper_end);
    if (!keeper_ended_within(host_program_end_patience)) {
        // Whatever holds it up, a process the host cannot end at once, the switch-off goes on.
        kill_process(m_keeper.get());
        if (!keeper_ended_within(host_program_end_patience)) {
            m_exit_status = 128 + SIGKILL;
            return;
        }
    }
    reap(WNOHANG);
}

}  // namespace platform::shell
