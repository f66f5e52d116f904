#include "platform/power/power.h"
#include "platform/power/power_request.h"

#include "platform/memory/address_space.h"
#include "platform/trace/trace.h"

#include <pm.h>
#include <winerror.h>

namespace platform::power {

Power::Power(trace::Trace& trace, memory::AddressSpace& address_space)
    : m_trace(trace), m_address_space(address_space) {}

DWORD Power::set_system_power_state(const char16_t* state, DWORD flags, DWORD options) {
    m_trace.record({{"event", "power_state"},
                    {"state", trace::text_value(state)},
                    {"flags", flags},
                    {"options", options}});
    const DWORD requested = requested_power_flags(state, flags);
    if (requested == 0) return ERROR_INVALID_PARAMETER;
    if ((requested & POWER_STATE_RESET) != 0) m_restart_requested = true;
    return ERROR_SUCCESS;
}

void Power::watch_reset_word(volatile std::uint32_t* word) {
    m_reset_words.push_back(word);
}

void Power::release_reset_word(volatile std::uint32_t* word) {
    if (std::erase(m_reset_words, word) == 0) return;
    if (m_address_space.is_readable(word, sizeof *word) && *word == 1) {
        m_released_word_written = true;
    }
}

bool Power::poll() {
    if (m_reset) return true;
    m_reset = pending();
    if (!m_reset) return false;
    m_trace.record(
        {{"event", "reset"},
         {"by", *m_reset == ResetSource::power_manager ? "power_manager" : "reset_driver"}});
    return true;
}

std::optional<ResetSource> Power::pending() const {
    if (m_restart_requested) return ResetSource::power_manager;
    if (m_released_word_written) return ResetSource::reset_driver;
    for (volatile std::uint32_t* word : m_reset_words) {
        if (m_address_space.is_readable(word, sizeof *word) && *word == 1) {
            return ResetSource::reset_driver;
        }
    }
    return std::nullopt;
}

}  // namespace platform::power
