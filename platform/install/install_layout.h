#pragma once

#include <filesystem>

namespace platform::install {

// The folder of the running program's file, links resolved; empty when the system does not say.
std::filesystem::path program_folder();

// Where an installed program keeps its bundled panels: relative to its own folder, as
// `cmake --install` lays them out, so that a moved installation still finds them. Empty when
// program_folder() is.
std::filesystem::path installed_panels_folder();

}  // namespace platform::install
