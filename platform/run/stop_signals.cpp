/*
 * Turns the first SIGHUP, SIGINT or SIGTERM into a request that the run can look at where it
 * waits. The handler records the signal's number in requested and writes a byte of 1 to a pipe;
 * the watcher's thread reads it and, free of a handler's limits, notifies wait() and calls the
 * wake function. StoppableInput tests the same number before and after it asks its source for
 * input.
 */
#include "platform/run/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform::run {
namespace {

constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGTERM};

// A signal handler has no context of its own: what it sees of the run.
std::atomic<int> requested{0};
int handler_pipe = -1;  // the writing end; the watcher reads the other

// Only what is async-signal-safe: the pipe carries the news to the watcher's thread.
void note_stop(int signal) {
    const int saved_errno = errno;
    int none = 0;
    // Only the first signal changes 0 to its number, so signal() goes on naming that one. With
    // SIGINT recorded, a later SIGTERM gets its default action back here; it is blocked while its
    // own handler runs, so the raise takes effect once the handler returns.
    if (!requested.compare_exchange_strong(none, signal)) {
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigaction(signal, &default_action, nullptr);
        raise(signal);
    } else {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(handler_pipe, &byte, 1);
    }
    errno = saved_errno;
}

void handle_stop_signals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // Calls under way go on: the run looks at the request where it waits.
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : stop_signals) sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    requested = 0;
    handler_pipe = ends[1];
    m_watcher = std::thread([this, read_end = ends[0]] { watch(read_end); });
    // Installed last, since the handler needs the pipe and the watcher. When the pipe cannot be
    // made, the constructor returns before this and the signals keep the handling they had.
    handle_stop_signals(note_stop);
}

StopSignals::~StopSignals() {
    if (!m_watcher.joinable()) return;
    handle_stop_signals(SIG_DFL);
    // A zero byte ends the watcher.
    const char end = 0;
    while (write(handler_pipe, &end, 1) < 0 && errno == EINTR) {
    }
    m_watcher.join();
    close(handler_pipe);
    handler_pipe = -1;
}

void StopSignals::watch(int signals) {
    for (;;) {
        char byte = 0;
        const ssize_t count = read(signals, &byte, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0 || byte == 0) break;
        // requested changes without the mutex, so a notify without it could fall between wait()'s
        // test and its sleep, and the wait would last its full time.
        std::lock_guard lock(m_mutex);
        m_stopped.notify_all();
        if (m_wake) m_wake();
    }
    close(signals);
}

int StopSignals::signal() const {
    return requested.load();
}

void StopSignals::set_wake(std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void StopSignals::wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    m_stopped.wait_for(lock, duration, [this] { return signal() != 0; });
}

std::string signal_name(int signal) {
    switch (signal) {
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "signal " + std::to_string(signal);
    }
}

StoppableInput::StoppableInput(input::InputSource& source, const StopSignals& signals)
    : m_source(source), m_signals(signals) {}

bool StoppableInput::next(input::InputEvent& event) {
    return m_signals.signal() == 0 && m_source.next(event) && m_signals.signal() == 0;
}

bool StoppableInput::pass_time(std::chrono::milliseconds at_most) {
    return m_signals.signal() == 0 && m_source.pass_time(at_most) && m_signals.signal() == 0;
}

input::InputEnd StoppableInput::end() const {
    return m_signals.signal() != 0 ? input::InputEnd::interrupted : m_source.end();
}

}  // namespace platform::run
