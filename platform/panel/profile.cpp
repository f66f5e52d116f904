#include "platform/panel/profile.h"

#include "PanelIdentity.h"

namespace platform {

Profile default_profile() {
    Profile profile;
    profile.icf.identity = PANEL_EXPECTED_IDENTITY_NARROW;
    return profile;
}

}  // namespace platform
