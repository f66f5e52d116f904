#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::fonts {

// What a logical font asks for, as far as it changes the glyphs. Two HFONTs with equal requests
// share one sized font and its glyphs.
struct FontRequest {
    std::u16string face_name;
    int height = 0;  // > 0: cell height in pixels; < 0: character (em) height; 0: the default
    int weight = 400;
    bool italic = false;
    bool antialiased = true;

    bool operator==(const FontRequest&) const = default;
};

struct FontRequestHash {
    std::size_t operator()(const FontRequest& request) const {
        std::size_t h = std::hash<std::u16string>{}(request.face_name);
        for (const std::size_t part :
             {static_cast<std::size_t>(request.height), static_cast<std::size_t>(request.weight),
              static_cast<std::size_t>(request.italic),
              static_cast<std::size_t>(request.antialiased)})
            h = h * 1000003u ^ part;
        return h;
    }
};

}  // namespace platform::fonts
