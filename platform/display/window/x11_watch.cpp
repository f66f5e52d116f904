#include "platform/display/window/x11_watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::display {

// Taken from the library SDL loaded, which is the one its display belongs to.
struct X11Watch::Xlib {
    XIOErrorHandler (*set_io_error_handler)(XIOErrorHandler);
    void (*set_io_error_exit_handler)(Display*, XIOErrorExitHandler, void*);
    void (*unlock_display)(Display*);
};

namespace {

template <class Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

std::unique_ptr<const X11Watch::Xlib> loaded_xlib() {
    using Xlib = X11Watch::Xlib;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    auto xlib = std::make_unique<Xlib>(
        Xlib{symbol<decltype(Xlib::set_io_error_handler)>(library, "XSetIOErrorHandler"),
             symbol<decltype(Xlib::set_io_error_exit_handler)>(library, "XSetIOErrorExitHandler"),
             symbol<decltype(Xlib::unlock_display)>(library, "XUnlockDisplay")});
    // SDL's own reference keeps the library loaded.
    dlclose(library);
    if (!xlib->set_io_error_handler || !xlib->set_io_error_exit_handler || !xlib->unlock_display)
        return nullptr;
    return xlib;
}

// Xlib's own handler says on standard error that the connection broke and ends the process
// before the exit handler runs; the summary says it instead.
int go_on(Display*) {
    return 0;
}

}  // namespace

std::unique_ptr<X11Watch> X11Watch::start(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    std::unique_ptr<const Xlib> xlib = loaded_xlib();
    if (!xlib) return nullptr;
    const int wakes = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakes < 0) return nullptr;
    Display* display = info.info.x11.display;
    auto watch = std::make_unique<X11Watch>(std::move(xlib), ConnectionNumber(display), wakes);
    watch->m_previous_handler = watch->m_xlib->set_io_error_handler(go_on);
    watch->m_xlib->set_io_error_exit_handler(display, connection_lost, watch.get());
    return watch;
}

X11Watch::X11Watch(std::unique_ptr<const Xlib> xlib, int connection, int wakes)
    : m_xlib(std::move(xlib)), m_connection(connection), m_wakes(wakes) {}

X11Watch::~X11Watch() {
    m_xlib->set_io_error_handler(m_previous_handler);
    close(m_wakes);
}

void X11Watch::wait(int milliseconds) {
    pollfd ready[] = {{m_connection, POLLIN, 0}, {m_wakes, POLLIN, 0}};
    if (poll(ready, 2, milliseconds) <= 0 || !(ready[1].revents & POLLIN)) return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = read(m_wakes, &count, sizeof count);
}

void X11Watch::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t given = write(m_wakes, &one, sizeof one);
}

void X11Watch::connection_lost(Display* display, void* watch) {
    auto& self = *static_cast<X11Watch*>(watch);
    // Xlib took the display's lock for an exit that does not come. With the display marked
    // broken, every later call on it returns at once.
    self.m_xlib->unlock_display(display);
    self.m_lost = true;
}

}  // namespace platform::display
