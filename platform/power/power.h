#pragma once

#include <windef.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::trace {
class Trace;
}
namespace platform::memory {
class AddressSpace;
}

namespace platform::power {

enum class ResetSource { power_manager, reset_driver };

// The power manager. A restart is only requested while the program runs; it takes effect when
// control comes back to the panel (poll), whoever asked for it first.
class Power {
public:
    Power(trace::Trace& trace, memory::AddressSpace& address_space);

    // SetSystemPowerState: a named state, or the POWER_STATE_* flags when state is null.
    DWORD set_system_power_state(const char16_t* state, DWORD flags, DWORD options);

    // The panel restarts once 1 has been written to the word; it is read only while it lies in
    // readable memory of the address space.
    void watch_reset_word(volatile std::uint32_t* word);
    // The driver lets go of the word: a 1 written to it while it was mapped has restarted the
    // panel all the same.
    void release_reset_word(volatile std::uint32_t* word);

    // Returns true once the panel has been reset, from the first poll that sees a request on.
    bool poll();
    std::optional<ResetSource> reset() const { return m_reset; }

private:
    std::optional<ResetSource> pending() const;

    trace::Trace& m_trace;
    memory::AddressSpace& m_address_space;
    bool m_restart_requested = false;
    bool m_released_word_written = false;
    std::vector<volatile std::uint32_t*> m_reset_words;
    std::optional<ResetSource> m_reset;
};

}  // namespace platform::power
