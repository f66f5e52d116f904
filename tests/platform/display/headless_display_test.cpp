/*
 * Checks that a display with no screen offers no input of its own, and that a script handed that
 * display still plays its events before input ends.
 */
#include "platform/display/headless/headless_display.h"

#include "platform/input/script_input.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(HeadlessDisplay, SwitchesThePanelOffWhenAProgramWaits) {
    display::HeadlessDisplay headless;
    input::InputEvent event;
    EXPECT_FALSE(headless.next(event));
}

TEST(HeadlessDisplay, AScriptPlaysThenThePanelSwitchesOff) {
    display::HeadlessDisplay headless;
    auto parsed = input::parse_script("tap 4 5", "play.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    input::ScriptInput script(std::move(*parsed), {}, &headless);
    input::InputEvent event;
    // One tap gives two events, down and then up; only the third call finds nothing left.
    ASSERT_TRUE(script.next(event));
    EXPECT_TRUE(std::holds_alternative<input::StylusDown>(event));
    ASSERT_TRUE(script.next(event));
    EXPECT_TRUE(std::holds_alternative<input::StylusUp>(event));
    EXPECT_FALSE(script.next(event));
}

}  // namespace
