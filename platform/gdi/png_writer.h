#pragma once

#include "platform/gdi/surface.h"

#include <filesystem>
#include <string>

namespace platform::gdi {

// Writes the surface as a 24-bit RGB PNG: each pixel as device_to_rgb gives it. Returns an
// empty string on success, else what went wrong.
std::string write_png(const Surface& surface, const std::filesystem::path& path);

}  // namespace platform::gdi
