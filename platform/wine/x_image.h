#pragma once

#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <string_view>

namespace platform::wine {

// The screen an X server showed, as xwd wrote it (a ZPixmap of 16, 24 or 32 bits a pixel, with its
// own byte order and colour masks), as a surface of the panel's format, so that it is written
// as the panel's screenshots are. Or why the dump is none of those.
Result<gdi::Surface> read_xwd(std::string_view dump, gdi::PixelFormat format);

}  // namespace platform::wine
