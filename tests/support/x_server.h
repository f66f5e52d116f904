#pragma once

#include "platform/gdi/png_reader.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A program on $PATH, or nullopt.
std::optional<std::filesystem::path> find_program(const std::string& name);

// Runs a program to its end; its standard output, or nullopt when it could not
// start or did not succeed (what went wrong in error).
std::optional<std::string> run_program(const std::vector<std::string>& args, std::string& error);

// A private X server for one test program, stopped at the end.
class XServer {
public:
    // Starts Xvfb with a 24-bit screen on a display number it finds free.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty once it runs, else why it does not.
    const std::string& error() const { return m_error; }
    const std::string& display() const { return m_display; }  // ":N"

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

// A window's pixels as the X server holds them, 0x00RRGGBB, top row first.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The window's pixels, grabbed with xwd.
std::optional<WindowImage> grab_window(const std::string& window, std::string& error);

// Where the window and a screenshot differ, the first few of them; empty when they do not.
std::string differences(const WindowImage& shown, const platform::gdi::RgbImage& expected);

// Tests on one private X server, started for the first of them and made $DISPLAY for SDL.
// They skip only when Xvfb is not installed.
class XServerTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The window of that title as the X server names it, for xwd and xdotool.
    std::string window_named(const std::string& title);
    void xdotool(std::vector<std::string> args);
    // Asks the window's program to close it, as a window manager's close button does
    // (WM_DELETE_WINDOW); the server has no window manager to do it.
    void close_window(const std::string& window);

private:
    static inline std::optional<XServer> s_server;
};

}  // namespace testing_support
