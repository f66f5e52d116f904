#pragma once

#include <filesystem>
#include <vector>

namespace platform::install {

// Everything a program finds is looked for relative to its own file, never in a folder named
// when it was built: an installed program uses its own installation whatever the build folder
// still holds, and the build's programs find the build's modules and the sources' panels through
// what the build puts beside them (the modules, or links to them, and a link "panels").

// The folder of the running program's file, links resolved; empty when the system does not say.
std::filesystem::path program_folder();

// The folders a module is looked for in, in order: the program's own, then its installation's
// (lib/vantrel, as `cmake --install` lays it out, so that a moved installation still finds it).
// Empty when program_folder() is.
std::vector<std::filesystem::path> module_folders();

// The folders the bundled panels are looked for in, in order: the installation's
// (share/vantrel/panels), then "panels" beside the program. Empty when program_folder() is.
std::vector<std::filesystem::path> panels_folders();

}  // namespace platform::install
