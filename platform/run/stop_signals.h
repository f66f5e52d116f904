#pragma once

#include "platform/input/input_event.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::run {

// SIGINT, SIGTERM and SIGHUP ask the run to stop instead of ending the program where it stands:
// the panel is switched off at its next wait for input, its host program is ended, the summary
// is written and the run ends with 128 + the signal. A second one ends the program at once, as
// the signal does by default. One at a time: a signal's handling is the whole process's.
class StopSignals {
public:
    StopSignals();
    // The signals are handled by default again.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, or 0.
    int signal() const;
    // What wakes a wait that cannot see the stop by itself (a window waiting for its events);
    // called on another thread.
    void set_wake(std::function<void()> wake);
    // Lets that long pass, less once a stop is asked for.
    void wait(std::chrono::milliseconds duration);

private:
    void watch(int signals);

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::function<void()> m_wake;
    std::thread m_watcher;
};

// "SIGTERM".
std::string signal_name(int signal);

// A source of the panel's input that gives no more once a stop is asked for: an event it was
// given meanwhile is dropped.
class StoppableInput : public input::InputSource {
public:
    StoppableInput(input::InputSource& source, const StopSignals& signals);

    bool next(input::InputEvent& event) override;
    bool pass_time(std::chrono::milliseconds at_most) override;
    void frame_ready(const gdi::Surface& screen) override { m_source.frame_ready(screen); }
    input::InputEnd end() const override;

private:
    input::InputSource& m_source;
    const StopSignals& m_signals;
};

}  // namespace platform::run
