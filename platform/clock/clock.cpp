#include "platform/clock/clock.h"

#include "platform/trace/trace.h"

#include <thread>
#include <utility>

namespace platform::clock {
namespace {

// 1970-01-01 as a file time.
constexpr std::int64_t unix_epoch = 116'444'736'000'000'000;
// Where a simulated panel's time starts: 2020-01-01 00:00 UTC.
constexpr std::int64_t simulated_start_ns = 1'577'836'800LL * 1'000'000'000;

}  // namespace

FileTime file_time_from_unix(std::int64_t nanoseconds) {
    // Floor division, so that a moment just before 1970 does not round up to it. The earliest
    // moment the host can give lies in 1677, well after 1601.
    std::int64_t intervals = nanoseconds / 100;
    if (nanoseconds % 100 < 0) --intervals;
    return static_cast<FileTime>(intervals + unix_epoch);
}

Clock::Clock(Mode mode, trace::Trace& trace)
    : m_mode(mode), m_trace(trace), m_start(std::chrono::steady_clock::now()) {}

void Clock::sleep(DWORD milliseconds) {
    m_trace.record({{"event", "sleep"}, {"ms", milliseconds}});
    if (m_mode == Mode::real) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    } else {
        m_simulated_ms += milliseconds;
    }
    const unsigned number = ++m_sleeps;
    // A copy, since an observer may add another one while it runs.
    const std::vector<SleepObserver> observers = m_observers;
    for (const SleepObserver& observer : observers) observer(number);
}

DWORD Clock::tick_count() const {
    if (m_mode == Mode::simulated) return static_cast<DWORD>(m_simulated_ms);
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

FileTime Clock::now() const {
    if (m_mode == Mode::simulated) {
        return file_time_from_unix(simulated_start_ns +
                                   static_cast<std::int64_t>(m_simulated_ms) * 1'000'000);
    }
    const auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
    return file_time_from_unix(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count());
}

void Clock::on_sleep(SleepObserver observer) {
    m_observers.push_back(std::move(observer));
}

}  // namespace platform::clock
