#pragma once

#include "platform/gdi/surface.h"

#include <filesystem>
#include <string>

namespace platform::gdi {

// Writes the surface as a 24-bit RGB PNG: each pixel as device_to_rgb gives it. Returns an
// empty string on success, else what went wrong.
std::string write_png(const Surface& surface, const std::filesystem::path& path);

// The program writes its PNG files through a module of its own, loaded with its first
// screenshot, so that a run which takes none never maps libpng: write_png, its result in error.
inline constexpr char png_module[] = "vantrel_png.so";
using WritePngEntry = void(const Surface& surface, const std::filesystem::path& path,
                           std::string& error);
inline constexpr char write_png_entry[] = "vantrel_write_png";

}  // namespace platform::gdi
