#pragma once

#include <string>

namespace platform::boot {

// The --version text of the program and of each of its commands, "vantrel X.Y.Z" and a newline.
std::string version_text();

}  // namespace platform::boot
