/*
 * Sends a forced reset through the SetSystemPowerState call and checks that the test's panel
 * notices it when next polled, leaving one request event and one reset event in the trace.
 */
#include "support/panel_fixture.h"

#include <pm.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

using platform::trace::Event;
using testing_support::PanelTest;

TEST(PanelPower, ForcedResetRestartsThePanelWhenControlComesBack) {
    PanelTest test;
    EXPECT_FALSE(test.panel().poll_reset());
    EXPECT_EQ(SetSystemPowerState(NULL, POWER_STATE_RESET, POWER_FORCE),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(test.panel().poll_reset());
    // 8388608 is POWER_STATE_RESET and 4096 is POWER_FORCE, recorded as plain numbers.
    EXPECT_EQ(test.events("power_state"), (std::vector<Event>{{{"event", "power_state"},
                                                               {"state", nullptr},
                                                               {"flags", 8388608},
                                                               {"options", 4096}}}));
    EXPECT_EQ(test.events("reset"),
              (std::vector<Event>{{{"event", "reset"}, {"by", "power_manager"}}}));
}

}  // namespace
