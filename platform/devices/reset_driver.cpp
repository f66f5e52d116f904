#include "platform/devices/reset_driver.h"

#include "platform/memory/address_space.h"
#include "platform/power/power.h"

#include <winerror.h>

namespace platform::devices {

ResetDriver::ResetDriver(const ResetDriverSettings& settings, memory::AddressSpace& address_space,
                         power::Power& power)
    : m_settings(settings), m_address_space(address_space), m_power(power) {}

BOOL ResetDriver::control(const IoControlRequest& request) {
    switch (request.code) {
        case setup_code:
            return set_up(request);
        case map_code:
            return map(request);
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }
}

BOOL ResetDriver::set_up(const IoControlRequest& request) {
    if (m_settings.refuse_setup) return fail(ERROR_GEN_FAILURE);
    if (reinterpret_cast<std::uintptr_t>(request.in_buffer) != setup_value) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    m_set_up = true;
    return TRUE;
}

BOOL ResetDriver::map(const IoControlRequest& request) {
    if (m_settings.refuse_map) return fail(ERROR_GEN_FAILURE);
    if (!m_set_up) return fail(ERROR_NOT_READY);
    if (!m_address_space.is_reservation_base(request.in_buffer)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (!m_address_space.make_writable(request.in_buffer)) return fail(ERROR_GEN_FAILURE);
    m_power.watch_reset_word(static_cast<volatile std::uint32_t*>(request.in_buffer));
    return TRUE;
}

}  // namespace platform::devices
