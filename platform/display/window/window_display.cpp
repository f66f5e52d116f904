#include "platform/display/window/window_display.h"

#include "platform/display/window/window_module.h"
#include "platform/display/window/xrgb_frame.h"

#include <algorithm>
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
    // SIGINT and SIGTERM are the program's to handle: SDL would make them a closing window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Parts parts;
    parts.video = std::make_unique<SdlVideo>();
    if (!parts.video->started()) return failure("SDL cannot start its video");
    const Uint32 wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) return failure("SDL has no event type left");
    // SDL falls back on drivers that show nothing; showing nothing is the headless display's.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        return std::string("SDL found no desktop to open a window on");
    }
    // Neither resizable nor high-DPI: one window pixel is one screen pixel.
    parts.window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen.width(), screen.height(), SDL_WINDOW_SHOWN));
    if (!parts.window) return failure("SDL cannot open a window");
    parts.watch = X11Watch::start(parts.window.get());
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
    auto display = std::make_unique<WindowDisplay>(
        std::move(parts), gdi::Size{screen.width(), screen.height()}, wake_event);
    display->present(screen);
    return std::unique_ptr<Display>(std::move(display));
}

WindowDisplay::WindowDisplay(Parts parts, gdi::Size size, Uint32 wake_event)
    : m_sdl(std::move(parts)),
      m_size(size),
      m_translator(size.cx, size.cy),
      m_wake_event(wake_event) {}

// SDL waits for the server's word that the window is gone, which a lost connection never gives:
// what SDL made stays, reachable from SDL's own state, until the process ends.
WindowDisplay::~WindowDisplay() {
    if (!m_sdl.watch || !m_sdl.watch->lost()) return;
    [[maybe_unused]] SDL_Texture* texture = m_sdl.texture.release();
    [[maybe_unused]] SDL_Renderer* renderer = m_sdl.renderer.release();
    [[maybe_unused]] SDL_Window* window = m_sdl.window.release();
    m_sdl.video->leave_running();
}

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
    } else if (event.type == m_wake_event) {
        // Only to end the wait: what ended it is noted where it happened.
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        show();
    } else {
        m_translator.translate(event, m_pending);
    }
}

bool WindowDisplay::ended() const {
    return m_closed || m_interrupted || (m_sdl.watch && m_sdl.watch->lost());
}

void WindowDisplay::interrupt() {
    m_interrupted = true;
    if (m_sdl.watch) return m_sdl.watch->wake();
    SDL_Event wake{};
    wake.type = m_wake_event;
    SDL_PushEvent(&wake);
}

input::InputEnd WindowDisplay::end() const {
    if (m_sdl.watch && m_sdl.watch->lost()) return input::InputEnd::window_lost;
    if (m_closed) return input::InputEnd::window_closed;
    if (m_interrupted) return input::InputEnd::interrupted;
    return input::InputEnd::not_ended;
}

bool WindowDisplay::wait_event(SDL_Event& event, std::optional<Deadline> deadline) {
    const auto left = [&deadline] {
        return static_cast<int>(std::max<long long>(
            std::chrono::ceil<std::chrono::milliseconds>(*deadline -
                                                         std::chrono::steady_clock::now())
                .count(),
            0));
    };
    if (!m_sdl.watch) {
        if (!deadline) return SDL_WaitEvent(&event) == 1;
        return left() > 0 && SDL_WaitEventTimeout(&event, left()) == 1;
    }
    for (;;) {
        // Pumped every time: what Xlib read meanwhile (a present's sync reads events too) is in
        // its queue, where the connection no longer shows it.
        SDL_PumpEvents();
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            return true;
        if (ended() || (deadline && left() == 0)) return false;
        m_sdl.watch->wait(deadline ? left() : -1);
    }
}

bool WindowDisplay::next(input::InputEvent& event) {
    while (m_pending.empty()) {
        SDL_Event sdl;
        if (ended() || !wait_event(sdl, std::nullopt)) return false;
        take(sdl);
        // What a lost connection left behind is no input.
        if (ended()) return false;
    }
    event = m_pending.front();
    m_pending.pop_front();
    return true;
}

// The input is still translated, so that the translator keeps up with the buttons held.
bool WindowDisplay::pass_time(std::chrono::milliseconds at_most) {
    m_pending.clear();
    const Deadline deadline = std::chrono::steady_clock::now() + at_most;
    while (!ended()) {
        SDL_Event sdl;
        if (!wait_event(sdl, deadline)) return !ended();
        take(sdl);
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
