#include "platform/devices/open_device.h"

#include "platform/text/utf.h"
#include "platform/trace/trace.h"

#include <utility>

namespace platform::devices {

OpenDevice::OpenDevice(std::u16string name, std::shared_ptr<StreamDriver> driver,
                       OpenContext context)
    : m_name(std::move(name)), m_driver(std::move(driver)), m_context(context) {}

OpenDevice::~OpenDevice() {
    m_driver->close(m_context);
}

Error OpenDevice::io_control(const IoControlRequest& request) const {
    return m_driver->io_control(m_context, request);
}

Error io_control(const OpenDevice* device, const IoControlRequest& request, trace::Trace& trace) {
    const Error error = device == nullptr ? Error::invalid_handle : device->io_control(request);
    trace.record({{"event", "ioctl"},
                  {"device", device == nullptr ? trace::Event(nullptr)
                                               : trace::Event(text::to_utf8(device->name()))},
                  {"code", request.code},
                  {"ok", error == Error::none}});
    return error;
}

}  // namespace platform::devices
