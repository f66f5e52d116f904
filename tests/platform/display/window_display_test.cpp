/*
 * Checks the window display from outside: what it draws is grabbed from the X server, and what it
 * reads comes from simulated mouse and key input. A test first calls open, which fills m_display
 * and m_window; the later steps depend on both. Pictures are then compared with the surface pixel
 * by pixel, and input is read back through next in the order it was made.
 */
#include "platform/display/window/window_display.h"

#include "test_surface.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using platform::display::WindowDisplay;
using platform::gdi::PixelFormat;
using platform::gdi::Surface;
using namespace platform::input;

// The window backend on a private X server, grabbed with xwd and clicked with xdotool.
class WindowDisplayTest : public testing_support::XServerTest {
protected:
    // Opens the window for the screen and finds it on the X server by its title.
    void open(const Surface& screen) {
        auto opened = WindowDisplay::open(screen);
        ASSERT_TRUE(opened.ok()) << opened.error();
        m_display = std::move(*opened);
        m_window = window_named("Vantrel panel");
        // Without the window's id, neither the grab nor the simulated input would have a target.
        ASSERT_FALSE(m_window.empty());
    }

    // What the X server shows in the window is the surface as it reads back,
    // pixel for pixel.
    void expect_shown(const Surface& surface) {
        std::string error;
        const auto image = testing_support::grab_window(m_window, error);
        ASSERT_TRUE(image) << error;
        // The sizes must agree before the loop, which indexes the grabbed image with the surface's
        // coordinates.
        ASSERT_EQ(image->width, surface.width());
        ASSERT_EQ(image->height, surface.height());
        int differing = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const std::uint32_t shown = image->pixels[y * image->width + x];
                if (shown == surface.rgb(x, y)) continue;
                // Every difference is counted but only the first five are printed, so that a
                // wholly wrong picture does not flood the log with 384000 lines for an 800 by 480
                // screen.
                if (++differing <= 5) {
                    ADD_FAILURE() << "at " << x << "," << y << " the window shows " << std::hex
                                  << shown << ", the screen holds " << surface.rgb(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }

    std::unique_ptr<platform::display::Display> m_display;
    std::string m_window;
};

TEST_F(WindowDisplayTest, ShowsA565ScreenPixelForPixel) {
    const Surface screen = testing_support::test_surface(PixelFormat::rgb565);
    // A failed ASSERT inside open returns only from open, so this wrapper is what stops the test
    // before it uses an empty m_display.
    ASSERT_NO_FATAL_FAILURE(open(screen));
    m_display->frame_ready(screen);
    expect_shown(screen);
}

TEST_F(WindowDisplayTest, ShowsA32BitScreenPixelForPixel) {
    const Surface screen = testing_support::test_surface(PixelFormat::xrgb8888);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    m_display->frame_ready(screen);
    expect_shown(screen);
}

TEST_F(WindowDisplayTest, ShowsTheScreenOnceOpen) {
    const Surface screen = testing_support::test_surface(PixelFormat::rgb565, 320, 240);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    // No frame was announced: opening alone must have put the screen in the window.
    expect_shown(screen);
}

TEST_F(WindowDisplayTest, ShowsEachFrameAndNoSurfaceOfAnotherSize) {
    Surface screen(800, 480, PixelFormat::rgb565);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    // The window opened on the untouched surface, so the picture can only match if the new frame
    // reaches it.
    screen = testing_support::test_surface(PixelFormat::rgb565);
    m_display->frame_ready(screen);
    // This surface is 640 wide and the window 800, so it must leave the earlier frame standing.
    m_display->present(testing_support::test_surface(PixelFormat::rgb565, 640, 480));
    expect_shown(screen);
}

TEST_F(WindowDisplayTest, AClickIsTheStylusDownAndUpWhereItIs) {
    const Surface screen = testing_support::test_surface(PixelFormat::rgb565);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    // The position is relative to the window, so the events should carry the same 123 and 45.
    xdotool({"mousemove", "--window", m_window, "123", "45", "click", "1"});
    InputEvent event;
    ASSERT_TRUE(m_display->next(event));
    ASSERT_TRUE(std::holds_alternative<StylusDown>(event));
    EXPECT_EQ(std::get<StylusDown>(event).x, 123);
    EXPECT_EQ(std::get<StylusDown>(event).y, 45);
    ASSERT_TRUE(m_display->next(event));
    ASSERT_TRUE(std::holds_alternative<StylusUp>(event));
    EXPECT_EQ(std::get<StylusUp>(event).x, 123);
    EXPECT_EQ(std::get<StylusUp>(event).y, 45);
}

TEST_F(WindowDisplayTest, KeysAndTypedText) {
    const Surface screen = testing_support::test_surface(PixelFormat::rgb565);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    // Without a window manager the keyboard follows the pointer.
    xdotool({"mousemove", "--window", m_window, "10", "10"});
    xdotool({"key", "Return", "type", "a"});
    InputEvent event;
    ASSERT_TRUE(m_display->next(event));
    ASSERT_TRUE(std::holds_alternative<KeyPress>(event));
    // 0x0D is the virtual key code of Return (VK_RETURN).
    EXPECT_EQ(std::get<KeyPress>(event).virtual_key, 0x0Du);
    ASSERT_TRUE(m_display->next(event));
    // The very next event is the typed letter, so Return must not add a character of its own.
    ASSERT_TRUE(std::holds_alternative<Character>(event));
    EXPECT_EQ(std::get<Character>(event).code_unit, u'a');
}

// SDL's quit event is what closing the last window gives; a desktop without a window manager
// has nothing to close it with.
TEST_F(WindowDisplayTest, ClosingTheWindowSwitchesThePanelOff) {
    const Surface screen = testing_support::test_surface(PixelFormat::rgb565);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // value on failure.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    InputEvent event;
    EXPECT_FALSE(m_display->next(event));
    // The quit event was used up by the first call, so the display has to remember that it is off.
    EXPECT_FALSE(m_display->next(event));
}

}  // namespace
