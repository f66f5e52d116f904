/*
 * Checks which display open_display gives for a requested kind and for the desktop the environment
 * describes. Where it matters, a test sets the environment before the call, then looks at the
 * concrete type by dynamic_cast, at the error or the notice, and at how often the screen was
 * fetched. A window that was asked for and cannot open is an error, while with no kind given the
 * same failure yields a headless display and a notice that carries the reason.
 */
#include "platform/display/open_display.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/window/window_display.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform::display;
using platform::gdi::PixelFormat;
using platform::gdi::Surface;

// The screen a display is opened for, and how often the display asked for it: only a window
// may, as a headless run is to make no framebuffer for its display.
struct Screen {
    Surface surface{800, 480, PixelFormat::rgb565};
    int asked = 0;

    // The returned callable holds a pointer to this object, so the Screen must outlive every call
    // to it. The spelled-out return type matters too: without it the lambda would return a copy of
    // the surface.
    ScreenSource source() {
        return [this]() -> const Surface& {
            ++asked;
            return surface;
        };
    }
};

// A desktop that does not answer: no X server listens on this display number.
void no_answering_desktop() {
    ::setenv("DISPLAY", ":64999", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

// A desktop where SDL finds only its offscreen driver, which shows nothing.
void only_offscreen() {
    ::setenv("DISPLAY", ":64999", 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

TEST(OpenDisplay, HeadlessWhenAsked) {
    Screen screen;
    const auto opened = open_display(DisplayKind::headless, screen.source());
    // Fatal on purpose, since the lines below dereference the result.
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(opened->display.get()), nullptr);
    EXPECT_EQ(opened.error(), "");
    EXPECT_EQ(opened->notice, "");
    EXPECT_EQ(screen.asked, 0);
}

TEST(OpenDisplay, HeadlessWithoutADesktop) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    Screen screen;
    const auto opened = open_display(std::nullopt, screen.source());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(opened->display.get()), nullptr);
    // A missing desktop is an ordinary case when no kind is given, so nothing is reported.
    EXPECT_EQ(opened->notice, "");
    EXPECT_EQ(screen.asked, 0);
}

TEST(OpenDisplay, HeadlessWithANoticeWhenTheDesktopHasNoWindow) {
    no_answering_desktop();
    Screen screen;
    const auto opened = open_display(std::nullopt, screen.source());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(opened->display.get()), nullptr);
    // Only the two ends are compared, because the reason in between is SDL's own text.
    EXPECT_TRUE(opened->notice.starts_with("no window (SDL cannot start its video: "))
        << opened->notice;
    EXPECT_TRUE(opened->notice.ends_with("), so the panel runs headless")) << opened->notice;
}

TEST(OpenDisplay, AWindowThatCannotOpenIsAnError) {
    no_answering_desktop();
    Screen screen;
    const auto opened = open_display(DisplayKind::window, screen.source());
    EXPECT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().starts_with("SDL cannot start its video: ")) << opened.error();
}

TEST(OpenDisplay, NoWindowThatNobodySees) {
    only_offscreen();
    Screen screen;
    const auto opened = open_display(DisplayKind::window, screen.source());
    // The kind was named explicitly, so there is no fallback to headless here.
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "SDL found no desktop to open a window on");
}

TEST(OpenDisplay, HeadlessWithANoticeWhenSdlFindsNoDesktop) {
    only_offscreen();
    Screen screen;
    const auto opened = open_display(std::nullopt, screen.source());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(opened->display.get()), nullptr);
    EXPECT_EQ(opened->notice,
              "no window (SDL found no desktop to open a window on), so the panel runs headless");
}

// Runs its tests against the X server of the base fixture, so that a window can really open.
class OpenDisplayOnADesktop : public testing_support::XServerTest {};

TEST_F(OpenDisplayOnADesktop, AWindowByDefault) {
    Screen screen;
    const auto opened = open_display(std::nullopt, screen.source());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<WindowDisplay*>(opened->display.get()), nullptr) << opened.error();
    EXPECT_EQ(opened->notice, "");
    // A window fetches the screen exactly once while it opens.
    EXPECT_EQ(screen.asked, 1);
}

TEST_F(OpenDisplayOnADesktop, HeadlessWhenAsked) {
    Screen screen;
    const auto opened = open_display(DisplayKind::headless, screen.source());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(opened->display.get()), nullptr);
    // The explicit request wins even though a window could open here.
    EXPECT_EQ(screen.asked, 0);
}

}  // namespace
