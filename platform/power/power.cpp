#include "platform/power/power.h"

#include "platform/memory/address_space.h"
#include "platform/trace/trace.h"

#include <pm.h>
#include <winerror.h>

#include <array>
#include <string_view>
#include <utility>

namespace platform::power {
namespace {

constexpr DWORD known_states = POWER_STATE_ON | POWER_STATE_OFF | POWER_STATE_CRITICAL |
                               POWER_STATE_BOOT | POWER_STATE_IDLE | POWER_STATE_SUSPEND |
                               POWER_STATE_UNATTENDED | POWER_STATE_RESET | POWER_STATE_USERIDLE |
                               POWER_STATE_BACKLIGHTON | POWER_STATE_PASSWORD;

// The panel's named system power states and the flags each stands for.
constexpr std::array<std::pair<std::u16string_view, DWORD>, 7> named_states{{
    {u"on", POWER_STATE_ON},
    {u"useridle", POWER_STATE_USERIDLE},
    {u"systemidle", POWER_STATE_IDLE},
    {u"suspend", POWER_STATE_SUSPEND},
    {u"unattended", POWER_STATE_UNATTENDED},
    {u"off", POWER_STATE_OFF},
    {u"reboot", POWER_STATE_RESET},
}};

bool equal_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The state flags a request stands for; 0 when it names no state of the panel.
DWORD requested_flags(const char16_t* state, DWORD flags) {
    if (state == nullptr) return (flags & ~known_states) == 0 ? flags : 0;
    for (const auto& [name, named_flags] : named_states) {
        if (equal_ignoring_ascii_case(state, name)) return named_flags;
    }
    return 0;
}

}  // namespace

Power::Power(trace::Trace& trace, memory::AddressSpace& address_space)
    : m_trace(trace), m_address_space(address_space) {}

DWORD Power::set_system_power_state(const char16_t* state, DWORD flags, DWORD options) {
    m_trace.record({{"event", "power_state"},
                    {"state", trace::text_value(state)},
                    {"flags", flags},
                    {"options", options}});
    const DWORD requested = requested_flags(state, flags);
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
