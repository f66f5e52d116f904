#include "platform/panel/simulated_drivers.h"

#include "platform/devices/config_driver.h"
#include "platform/devices/device_registry.h"
#include "platform/devices/reset_driver.h"
#include "platform/panel/panel.h"

#include <memory>

namespace platform {

void register_simulated_drivers(Panel& panel) {
    const Profile& profile = panel.profile();
    if (profile.icf.present) {
        panel.devices().add(u"ICF1:", std::make_shared<devices::ConfigDriver>(profile.icf));
    }
    if (profile.htm.present) {
        panel.devices().add(u"HTM1:", std::make_shared<devices::ResetDriver>(
                                          profile.htm, panel.address_space(), panel.power()));
    }
}

}  // namespace platform
