#pragma once

namespace platform::gdi {

// The panel's screen, which the drawing layer allocates and reports.
struct DisplaySettings {
    int width = 800;
    int height = 480;
    int bits_per_pixel = 16;  // 16 (RGB 565) or 32
};

}  // namespace platform::gdi
