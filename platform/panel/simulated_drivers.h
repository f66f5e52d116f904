#pragma once

namespace platform {

class Panel;

// Adds the board's drivers "ICF1:" and "HTM1:" to the panel's registry, those its profile has,
// each given the collaborators it works with.
void register_simulated_drivers(Panel& panel);

}  // namespace platform
