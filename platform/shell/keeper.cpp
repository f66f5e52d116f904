#include "platform/shell/keeper.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

extern char** environ;

namespace platform::shell {
namespace {

void report_error(int report, int error) {
    while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

// In the program's process until its exec: writes the errno of what failed to the report and
// never returns.
[[noreturn]] void run_program(const KeeperStart& start) {
    int program = start.program;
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
        sigprocmask(SIG_SETMASK, &start.program_signals, nullptr);
        execveat(program, "", start.arguments, environ, AT_EMPTY_PATH);
        // A script's interpreter is handed the program as /dev/fd/N: the host refuses that
        // start (ENOENT) while the descriptor closes on exec, so for a script it is kept open.
        if (errno == ENOENT && fcntl(program, F_SETFD, 0) == 0) {
            execveat(program, "", start.arguments, environ, AT_EMPTY_PATH);
        }
        error = errno;
    }
    report_error(start.report, error);
    _exit(127);
}

// The next request of the panel; 0 once the panel's end has closed.
char next_request(int requests) {
    char request = 0;
    ssize_t count = 0;
    do {
        count = recv(requests, &request, 1, 0);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? request : 0;
}

// Everything but the requests goes: held here, a pipe of the panel's would never see its end.
void close_all_but(int kept) {
    const bool closed = (kept == 0 || close_range(0, static_cast<unsigned>(kept) - 1, 0) == 0) &&
                        close_range(static_cast<unsigned>(kept) + 1, ~0U, 0) == 0;
    if (closed) return;
    rlimit limit{};
    const rlim_t last =
        getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? limit.rlim_cur : 65536;
    for (rlim_t fd = 0; fd < last; ++fd) {
        if (static_cast<int>(fd) != kept) close(static_cast<int>(fd));
    }
}

struct Program {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
};

// Reaps every child that has ended, the program's status kept. False once no child is left.
bool reap_ended(Program& program) {
    for (;;) {
        int wait_status = 0;
        const pid_t reaped = waitpid(-1, &wait_status, WNOHANG);
        if (reaped > 0) {
            if (reaped == program.pid) {
                program.ended = true;
                program.status =
                    WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
            }
            continue;
        }
        if (reaped == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A decimal process ID, or 0 when the text is not one.
pid_t process_id(const char* text) {
    pid_t pid = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (*text - '0');
    }
    return pid;
}

// The parent's ID in the text of /proc/N/stat, "N (name) S PPID ...": the name may hold anything,
// so the last ')' ends it.
pid_t parent_in(const char* stat, std::size_t length) {
    std::size_t end = length;
    while (end > 0 && stat[end - 1] != ')') --end;
    if (end == 0 || end + 3 >= length) return -1;
    pid_t parent = 0;
    for (std::size_t at = end + 3; at < length && stat[at] >= '0' && stat[at] <= '9'; ++at) {
        parent = parent * 10 + (stat[at] - '0');
    }
    return parent;
}

// Finds up to `capacity` of this process's children, ended ones too, in /proc. Each one found
// stays its child, whatever happens to it, until this process reaps it.
std::size_t find_children(pid_t* children, std::size_t capacity) {
    const int processes = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (processes < 0) return 0;
    const pid_t self = getpid();
    std::size_t count = 0;
    alignas(dirent64) char entries[8192];
    ssize_t length = 0;
    while (count < capacity && (length = getdents64(processes, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < length && count < capacity;) {
            unsigned short record = 0;
            std::memcpy(&record, entries + at + offsetof(dirent64, d_reclen), sizeof record);
            const char* name = entries + at + offsetof(dirent64, d_name);
            at += record;
            const pid_t pid = process_id(name);
            if (pid <= 0 || std::strlen(name) > 12) continue;
            char path[32];
            std::memcpy(path, name, std::strlen(name));
            std::memcpy(path + std::strlen(name), "/stat", sizeof "/stat");
            const int file = openat(processes, path, O_RDONLY | O_CLOEXEC);
            if (file < 0) continue;
            char stat[1024];
            const ssize_t read_length = read(file, stat, sizeof stat);
            close(file);
            if (read_length > 0 && parent_in(stat, static_cast<std::size_t>(read_length)) == self) {
                children[count++] = pid;
            }
        }
    }
    close(processes);
    return count;
}

// Lets up to 10 ms pass, or less when a child ends meanwhile.
void wait_for_child_event(int child_events) {
    pollfd watched{child_events, POLLIN, 0};
    if (child_events < 0 || poll(&watched, 1, 10) <= 0) return;
    signalfd_siginfo events[8];
    while (read(child_events, events, sizeof events) > 0) {
    }
}

// Ends the program and every process below the keeper. A child killed leaves its own children
// to the keeper as it ends, so the keeper looks again until it has no child left: a descendant
// that starts another meanwhile cannot start more once killed.
void end_everything(Program& program, int child_events) {
    // The program's ID, and its session's group, are its own until the keeper reaps it.
    if (!program.ended) kill(-program.pid, SIGKILL);
    constexpr std::size_t at_a_time = 256;
    pid_t children[at_a_time];
    for (;;) {
        if (!program.ended) kill(program.pid, SIGKILL);
        const std::size_t count = find_children(children, at_a_time);
        for (std::size_t child = 0; child < count; ++child) kill(children[child], SIGKILL);
        if (!reap_ended(program)) return;
        wait_for_child_event(child_events);
    }
}

}  // namespace

void run_keeper(const KeeperStart& start) {
    if (next_request(start.requests) != keeper_start) _exit(127);
    // The keeper reaps its children itself, whatever the panel does with SIGCHLD.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &default_action, nullptr);
    // Named apart from the panel in a list of processes; otherwise it is the panel's copy.
    prctl(PR_SET_NAME, "vantrel-keeper");
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        report_error(start.report, errno);
        _exit(127);
    }
    Program program;
    program.pid = fork();
    if (program.pid < 0) {
        report_error(start.report, errno);
        _exit(127);
    }
    if (program.pid == 0) run_program(start);
    close_all_but(start.requests);

    sigset_t child_signal;
    sigemptyset(&child_signal);
    sigaddset(&child_signal, SIGCHLD);
    const int child_events = signalfd(-1, &child_signal, SFD_NONBLOCK | SFD_CLOEXEC);
    for (;;) {
        // What the program leaves when it ends by itself is its own, as it was before.
        reap_ended(program);
        if (program.ended) _exit(program.status);
        pollfd watched[2] = {{start.requests, POLLIN, 0}, {child_events, POLLIN, 0}};
        // Without a descriptor for its children's ends the keeper looks now and then.
        const int ready = poll(watched, child_events < 0 ? 1 : 2, child_events < 0 ? 10 : -1);
        if (ready <= 0) continue;
        if (watched[1].revents != 0) {
            signalfd_siginfo events[8];
            while (read(child_events, events, sizeof events) > 0) {
            }
        }
        if (watched[0].revents == 0) continue;
        const char request = next_request(start.requests);
        if (request == keeper_end) {
            end_everything(program, child_events);
            _exit(program.ended ? program.status : 128 + SIGKILL);
        }
        // The panel has gone without asking for the end: the program runs on its own.
        if (request == 0) _exit(0);
    }
}

}  // namespace platform::shell
