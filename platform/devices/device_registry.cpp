#include "platform/devices/device_registry.h"

#include "platform/devices/device_name.h"
#include "platform/text/utf.h"
#include "platform/trace/trace.h"

#include <utility>

namespace platform::devices {

bool DeviceRegistry::add(std::u16string_view name, std::shared_ptr<StreamDriver> driver) {
    if (!is_device_name(name)) return false;
    return m_drivers.emplace(canonical_device_name(name), std::move(driver)).second;
}

Result<std::unique_ptr<OpenDevice>> DeviceRegistry::open(std::u16string_view name, DWORD access,
                                                         DWORD share, trace::Trace& trace) const {
    const std::u16string canonical =
        is_device_name(name) ? canonical_device_name(name) : std::u16string(name);
    Result<std::unique_ptr<OpenDevice>> device = Error::file_not_found;
    if (const auto it = m_drivers.find(canonical); it != m_drivers.end()) {
        if (const std::optional<OpenContext> context = it->second->open(access, share)) {
            device = std::make_unique<OpenDevice>(canonical, it->second, *context);
        } else {
            device = Error::device_not_available;
        }
    }
    trace.record({{"event", "open"}, {"device", text::to_utf8(canonical)}, {"ok", device.ok()}});
    return device;
}

}  // namespace platform::devices
