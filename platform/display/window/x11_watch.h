#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>

struct _XDisplay;

namespace platform::display {

// The X server's connection of a window on X11, watched for its loss (the server gone, or the
// window's client killed from outside: xkill, xdotool windowkill), and waited on directly.
// Xlib ends the process when it finds its connection lost; watched, the process goes on with the
// loss noted. SDL's own wait wakes itself through a second connection of its own, which ends the
// process the same way once the server is gone and which the watch cannot reach; a wait on the
// connection itself, with a wake of its own, never has SDL make that call. One window at a time:
// Xlib's handler of a lost connection is the whole process's.
class X11Watch {
public:
    // Watches the window's connection; nothing where SDL's driver is not x11, or where its Xlib
    // cannot be told to go on (before libX11 1.7).
    static std::unique_ptr<X11Watch> start(SDL_Window* window);
    // The watch is to outlive SDL's video: the display, closed there, may find its loss again.
    ~X11Watch();
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    bool lost() const { return m_lost; }
    // Until the connection has something to read (a lost one always has), a wake, or the
    // milliseconds given (negative: no limit).
    void wait(int milliseconds);
    // Ends a wait, from any thread.
    void wake();

    struct Xlib;  // the calls of Xlib the watch makes
    X11Watch(std::unique_ptr<const Xlib> xlib, int connection, int wakes);

private:
    static void connection_lost(_XDisplay* display, void* watch);

    std::unique_ptr<const Xlib> m_xlib;
    int m_connection;
    int m_wakes;  // an event counter, owned
    int (*m_previous_handler)(_XDisplay*) = nullptr;
    // Xlib may find the loss on any thread that calls it.
    std::atomic<bool> m_lost = false;
};

}  // namespace platform::display
