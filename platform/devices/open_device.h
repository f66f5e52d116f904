#pragma once

#include "platform/devices/stream_driver.h"
#include "platform/kernel/handle_table.h"

#include <memory>
#include <string>

namespace platform::trace {
class Trace;
}

namespace platform::devices {

// What a handle from CreateFileW of a device name stands for: one opening of a driver. The
// driver is shared so that a handle left open may outlive the registry.
class OpenDevice : public kernel::KernelObject {
public:
    OpenDevice(std::u16string name, std::shared_ptr<StreamDriver> driver, OpenContext context);
    ~OpenDevice() override;
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    const std::u16string& name() const { return m_name; }
    Error io_control(const IoControlRequest& request) const;

private:
    std::u16string m_name;
    std::shared_ptr<StreamDriver> m_driver;
    OpenContext m_context;
};

// An I/O control on what a handle names (null when it is no open device), traced either way.
Error io_control(const OpenDevice* device, const IoControlRequest& request, trace::Trace& trace);

}  // namespace platform::devices
