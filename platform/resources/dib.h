#pragma once

#include "platform/resources/dib_header.h"
#include "platform/resources/image.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <span>

namespace platform::resources {

// A packed DIB, as an RT_BITMAP resource holds it: header, masks or palette, then the pixels.
Result<Image> decode_dib(std::span<const std::byte> dib);

// A .bmp file: BITMAPFILEHEADER, then a DIB whose pixels start where the file header says.
Result<Image> decode_bmp_file(std::span<const std::byte> file);

// The header.height rows of pixels that header describes, starting at the first byte of pixels.
// Refuses pixels that are too few and palette indexes beyond the palette.
Result<Image> decode_dib_pixels(const DibHeader& header, std::span<const std::byte> pixels);

}  // namespace platform::resources
