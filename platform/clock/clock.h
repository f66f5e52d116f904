#pragma once

#include <windef.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::trace {
class Trace;
}

namespace platform::clock {

enum class Mode { real, simulated };

// A file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC, as the core library counts.
using FileTime = std::uint64_t;

// The file time of a host moment given in nanoseconds since 1970-01-01 UTC.
FileTime file_time_from_unix(std::int64_t nanoseconds);

// The panel's millisecond clock. Simulated, a pause costs no time: it only moves the clock on,
// so runs and tests are reproducible.
class Clock {
public:
    using SleepObserver = std::function<void(unsigned sleep_number)>;

    Clock(Mode mode, trace::Trace& trace);

    void sleep(DWORD milliseconds);
    // Milliseconds since the panel started, wrapping like the platform's counter.
    DWORD tick_count() const;
    // The panel's date and time. Simulated, the panel starts at a fixed moment and the time moves
    // only with its pauses, so that files it stamps read the same in every run.
    FileTime now() const;

    // Called at every pause, after the clock has moved on; the first pause is number 1.
    void on_sleep(SleepObserver observer);

private:
    Mode m_mode;
    trace::Trace& m_trace;
    std::chrono::steady_clock::time_point m_start;
    std::uint64_t m_simulated_ms = 0;
    unsigned m_sleeps = 0;
    std::vector<SleepObserver> m_observers;
};

}  // namespace platform::clock
