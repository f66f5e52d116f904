#include "platform/devices/simulated_driver.h"

namespace platform::devices {

std::optional<OpenContext> SimulatedDriver::open(DWORD, DWORD) {
    const OpenContext context = m_next++;
    m_open.insert(context);
    return context;
}

void SimulatedDriver::close(OpenContext context) {
    if (m_open.erase(context) != 0) closed(context);
}

Error SimulatedDriver::io_control(OpenContext context, const IoControlRequest& request) {
    if (!m_open.contains(context)) return Error::invalid_handle;
    return control(context, request);
}

}  // namespace platform::devices
