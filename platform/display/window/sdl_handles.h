#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace platform::display {

// SDL with its video, from SDL_Init to SDL_Quit; whatever SDL made must be gone before.
class SdlVideo {
public:
    SdlVideo() : m_started(SDL_Init(SDL_INIT_VIDEO) == 0) {}
    ~SdlVideo() {
        if (m_quit) SDL_Quit();
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return m_started; }
    // SDL stays as it is until the process ends.
    void leave_running() { m_quit = false; }

private:
    bool m_started;
    bool m_quit = true;
};

struct SdlDestroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlDestroy>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlDestroy>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlDestroy>;

}  // namespace platform::display
