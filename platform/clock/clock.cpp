#include "platform/clock/clock.h"

#include "platform/trace/trace.h"

#include <thread>
#include <utility>

namespace platform::clock {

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

void Clock::on_sleep(SleepObserver observer) {
    m_observers.push_back(std::move(observer));
}

}  // namespace platform::clock
