#include "platform/devices/simulated_driver.h"

#include <winerror.h>

namespace platform::devices {

std::optional<OpenContext> SimulatedDriver::open(DWORD, DWORD) {
    const OpenContext context = m_next++;
    m_open.insert(context);
    return context;
}

void SimulatedDriver::close(OpenContext context) {
    if (m_open.erase(context) != 0) closed(context);
}

BOOL SimulatedDriver::io_control(OpenContext context, const IoControlRequest& request) {
    if (!m_open.contains(context)) return fail(ERROR_INVALID_HANDLE);
    return control(context, request);
}

BOOL SimulatedDriver::fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace platform::devices
