#pragma once

#include "platform/panel/profile.h"

#include <string>

namespace platform::wine {

// The profile as the Windows build's drivers read it: one key=value a line, the keys named as
// panel.toml names them, booleans 0 or 1, the identity as the panel's driver reports it.
std::string device_description(const Profile& profile);

}  // namespace platform::wine
