#pragma once

namespace platform {
class Panel;
}

namespace platform::devices {

// Adds the board's drivers "ICF1:" and "HTM1:" to the panel's registry, those its profile has.
void register_simulated_drivers(Panel& panel);

}  // namespace platform::devices
