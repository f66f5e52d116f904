#include "platform/display/window/window_display.h"

#include "platform/display/window/window_module.h"
#include "platform/display/window/xrgb_frame.h"

#include <chrono>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>

namespace platform::display {
namespace {

constexpr const char* title = "Vantrel panel";

Result<std::unique_ptr<Display>> failure(const std::string& what) {
    return what + ": " + SDL_GetError();
}

}  // namespace

Result<std::unique_ptr<Display>> WindowDisplay::open(const gdi::Surface& screen) {
    // A touch on the panel always counts, also the one that gives its window the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Parts parts;
    parts.video = std::make_unique<SdlVideo>();
    if (!parts.video->started()) return failure("SDL cannot start its video");
    // SDL falls back on drivers that show nothing; showing nothing is the headless display's.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        return std::string("SDL found no desktop to open a window on");
    }
    // Neither resizable nor high-DPI: one window pixel is one screen pixel.
    parts.window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen.width(), screen.height(), SDL_WINDOW_SHOWN));
    if (!parts.window) return failure("SDL cannot open a window");
    // The software renderer copies the texture's pixels unchanged. On X11 it draws straight into
    // the window's image, which SDL puts and syncs, rather than through OpenGL: the pixels are on
    // the desktop when the present returns.
    if (driver == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    parts.renderer.reset(SDL_CreateRenderer(parts.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!parts.renderer) return failure("SDL cannot draw in its window");
    parts.texture.reset(SDL_CreateTexture(parts.renderer.get(), SDL_PIXELFORMAT_XRGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, screen.width(),
                                          screen.height()));
    if (!parts.texture) return failure("SDL cannot make the screen's texture");
    SDL_SetTextureBlendMode(parts.texture.get(), SDL_BLENDMODE_NONE);
    SDL_StartTextInput();
    auto display = std::make_unique<WindowDisplay>(std::move(parts),
                                                   gdi::Size{screen.width(), screen.height()});
    display->present(screen);
    return std::unique_ptr<Display>(std::move(display));
}

WindowDisplay::WindowDisplay(Parts parts, gdi::Size size)
    : m_sdl(std::move(parts)), m_size(size), m_translator(size.cx, size.cy) {}

void WindowDisplay::present(const gdi::Surface& surface) {
    if (surface.width() != m_size.cx || surface.height() != m_size.cy) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_sdl.texture.get(), nullptr, &pixels, &pitch) != 0) return;
    copy_as_xrgb8888(surface, static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(m_sdl.texture.get());
    show();
}

void WindowDisplay::show() {
    SDL_RenderCopy(m_sdl.renderer.get(), m_sdl.texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_sdl.renderer.get());
}

void WindowDisplay::take(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        m_closed = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        show();
    } else {
        m_translator.translate(event, m_pending);
    }
}

bool WindowDisplay::next(input::InputEvent& event) {
    while (m_pending.empty()) {
        SDL_Event sdl;
        if (m_closed || !SDL_WaitEvent(&sdl)) return false;
        take(sdl);
    }
    event = m_pending.front();
    m_pending.pop_front();
    return true;
}

// The input is still translated, so that the translator keeps up with the buttons held.
bool WindowDisplay::pass_time(std::chrono::milliseconds at_most) {
    m_pending.clear();
    const auto deadline = std::chrono::steady_clock::now() + at_most;
    while (!m_closed) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        SDL_Event sdl;
        if (SDL_WaitEventTimeout(&sdl, static_cast<int>(left.count()))) take(sdl);
        m_pending.clear();
    }
    return false;
}

}  // namespace platform::display

extern "C" void vantrel_open_window_display(
    const platform::gdi::Surface& screen,
    platform::Result<std::unique_ptr<platform::display::Display>>& opened) {
    opened = platform::display::WindowDisplay::open(screen);
}

static_assert(
    std::is_same_v<decltype(vantrel_open_window_display), platform::display::OpenWindowDisplay>);
