#include "platform/devices/reset_driver.h"

#include "platform/memory/address_space.h"
#include "platform/power/power.h"

namespace platform::devices {

ResetDriver::ResetDriver(const ResetDriverSettings& settings, memory::AddressSpace& address_space,
                         power::Power& power)
    : m_settings(settings), m_address_space(address_space), m_power(power) {}

Error ResetDriver::control(OpenContext context, const IoControlRequest& request) {
    switch (request.code) {
        case setup_code:
            return set_up(request);
        case map_code:
            return map(context, request);
        default:
            return Error::invalid_parameter;
    }
}

Error ResetDriver::set_up(const IoControlRequest& request) {
    if (m_settings.refuse_setup) return Error::general_failure;
    if (reinterpret_cast<std::uintptr_t>(request.in_buffer) != setup_value) {
        return Error::invalid_parameter;
    }
    m_set_up = true;
    return Error::none;
}

Error ResetDriver::map(OpenContext context, const IoControlRequest& request) {
    if (m_settings.refuse_map) return Error::general_failure;
    if (!m_set_up) return Error::not_ready;
    if (!m_address_space.is_reservation_base(request.in_buffer)) {
        return Error::invalid_parameter;
    }
    if (m_settings.leave_word_unmapped) return Error::none;
    if (!m_address_space.make_writable(request.in_buffer)) return Error::general_failure;
    m_power.watch_reset_word(static_cast<volatile std::uint32_t*>(request.in_buffer));
    m_mapped.emplace(context, request.in_buffer);
    return Error::none;
}

void ResetDriver::closed(OpenContext context) {
    const auto [first, last] = m_mapped.equal_range(context);
    for (auto it = first; it != last; ++it) {
        m_power.release_reset_word(static_cast<volatile std::uint32_t*>(it->second));
        m_address_space.make_inaccessible(it->second);
    }
    m_mapped.erase(first, last);
}

}  // namespace platform::devices
