#pragma once

#include <png.h>

namespace platform::gdi {

// libpng's simplified image control structure, freed with whatever it holds.
class PngImage {
public:
    PngImage() {
        m_image.version = PNG_IMAGE_VERSION;
        m_image.opaque = nullptr;
    }
    ~PngImage() { png_image_free(&m_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* get() { return &m_image; }
    png_image* operator->() { return &m_image; }

private:
    png_image m_image{};
};

}  // namespace platform::gdi
