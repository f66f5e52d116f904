#pragma once

#include "platform/resources/dib_header.h"
#include "platform/resources/image.h"
#include "platform/resources/result.h"

#include <cstddef>
#include <span>

namespace platform::resources {

// A DIB's header and the stored rows of pixels it describes, checked to be all there.
struct DibPixels {
    DibHeader header;
    std::span<const std::byte> pixels;

    // Row y of the picture, the top row 0, as it is stored (padding included).
    std::span<const std::byte> row(int y) const;
};

// The header and pixels of a packed DIB, as an RT_BITMAP resource holds it: header, masks or
// palette, then the pixels.
Result<DibPixels> read_dib(std::span<const std::byte> dib);

// 16-bit pixels with the 5-6-5 masks: the words a 16-bit screen keeps.
bool is_rgb565(const DibHeader& header);

Result<Image> decode_dib(std::span<const std::byte> dib);

// A .bmp file: BITMAPFILEHEADER, then a DIB whose pixels start where the file header says.
Result<Image> decode_bmp_file(std::span<const std::byte> file);

// The header.height rows of pixels that header describes, starting at the first byte of pixels.
// Refuses pixels that are too few and palette indexes beyond the palette.
Result<Image> decode_dib_pixels(const DibHeader& header, std::span<const std::byte> pixels);

}  // namespace platform::resources
