#pragma once

#include "platform/devices/error.h"
#include "platform/devices/open_device.h"
#include "platform/devices/stream_driver.h"

#include <windef.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::trace {
class Trace;
}

namespace platform::devices {

// The panel's stream drivers by device name.
class DeviceRegistry {
public:
    DeviceRegistry() = default;
    DeviceRegistry(const DeviceRegistry&) = delete;
    DeviceRegistry& operator=(const DeviceRegistry&) = delete;

    // False when the name is no device name or already has a driver.
    bool add(std::u16string_view name, std::shared_ptr<StreamDriver> driver);

    // Opens the device a name names, traced. Error::file_not_found when there is no such device,
    // Error::device_not_available when its driver refuses.
    Result<std::unique_ptr<OpenDevice>> open(std::u16string_view name, DWORD access, DWORD share,
                                             trace::Trace& trace) const;

private:
    std::map<std::u16string, std::shared_ptr<StreamDriver>> m_drivers;
};

}  // namespace platform::devices
