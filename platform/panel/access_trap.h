#pragma once

namespace platform {

// Turns the host's refusal of a touch of the current panel's memory (a region reserved and not
// mapped, or one its driver unmapped) into Fault (access_violation), thrown from the
// instruction that made it, as the device ends the program there. A refused touch of any other
// address goes to the host's handler from before, sanitizers included. Installed once for the
// process; the code that may make such a touch is built with -fnon-call-exceptions, so that the
// throw can leave it.
void install_access_trap();

}  // namespace platform
