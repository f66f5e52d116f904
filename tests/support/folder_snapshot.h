#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Every entry under the folder by its relative path: its mode, its attribute word and, for a
// file, its bytes; so two snapshots differ when anything of the folder changed.
std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder);

}  // namespace testing_support
