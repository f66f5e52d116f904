#pragma once

#include "platform/panel/profile.h"
#include "platform/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A profile is a few lines; a larger file is not one.
inline constexpr std::size_t profile_size_limit = 1024 * 1024;

// Reads a panel profile, a regular file of at most profile_size_limit bytes. Keys left out keep the
// defaults of default_profile(); the root is resolved against the file's folder. Whether the root
// exists is up to the caller. The profile, or the reason it could not be loaded (one line a
// problem, each naming the source, the key and the line).
Result<Profile> load_profile(const std::filesystem::path& file);

// The same from text; profile_folder resolves a relative root, source_name starts each error.
Result<Profile> parse_profile(std::string_view toml_text,
                              const std::filesystem::path& profile_folder,
                              std::string_view source_name);

// Every profile key with its default and meaning, for the command line help.
std::string profile_keys_text();

}  // namespace platform
