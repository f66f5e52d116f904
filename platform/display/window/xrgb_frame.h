#pragma once

#include "platform/gdi/surface.h"

#include <cstdint>

namespace platform::display {

// Copies the surface into rows of 32-bit 0x00RRGGBB pixels, pitch bytes apart, each pixel as
// the surface reads back, so that a window shows exactly what a screenshot holds.
void copy_as_xrgb8888(const gdi::Surface& surface, std::uint8_t* pixels, int pitch);

}  // namespace platform::display
