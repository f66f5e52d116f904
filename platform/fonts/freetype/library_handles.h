#pragma once

// Owning handles for FreeType's objects.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <memory>
#include <type_traits>

namespace platform::fonts {

template <auto release>
struct Release {
    template <class T>
    void operator()(T* handle) const {
        release(handle);
    }
};

using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, Release<FT_Done_FreeType>>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, Release<FT_Done_Face>>;
using FtSize = std::unique_ptr<std::remove_pointer_t<FT_Size>, Release<FT_Done_Size>>;

}  // namespace platform::fonts
