// The identity query and the two ways of restarting the panel.
#include <afxwin.h>

#include "PanelIdentity.h"
#include "app/LauncherApp.h"
#include "launch/PanelDriver.h"
#include "platform/power/power.h"
#include "support/faults.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string expected_identity = PANEL_EXPECTED_IDENTITY_NARROW;

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct IdentityCase {
    const char* name;
    bool present;
    bool refused;
    std::string identity;
    int result;
};

class IdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityTest, ComparesTheDriversTextWithTheBuildsIdentity) {
    const IdentityCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    profile.icf.present = c.present;
    profile.icf.refuse_identity = c.refused;
    profile.icf.identity = c.identity;
    testing_support::PanelTest panel(profile);

    EXPECT_EQ(theApp.QueryPanelIdentity(), c.result);

    const auto boxes = panel.events("message_box");
    EXPECT_EQ(boxes.size(), c.present ? 0u : 1u);
    if (!c.present) {
        EXPECT_EQ(boxes.at(0)["text"], "Cannot Load ICF1:");
    }
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

const IdentityCase identity_cases[] = {
    {"same_text", true, false, expected_identity, PANEL_ID_MATCH},
    {"longer_text_counts_its_first_36", true, false, expected_identity + "-tail", PANEL_ID_MATCH},
    {"other_letter_case", true, false,
     lower_case(expected_identity) == expected_identity ? "X" + expected_identity.substr(1)
                                                        : lower_case(expected_identity),
     PANEL_ID_OTHER},
    {"shorter_text", true, false, expected_identity.substr(0, 35), PANEL_ID_OTHER},
    {"empty_text", true, false, "", PANEL_ID_OTHER},
    {"refused", true, true, expected_identity, PANEL_ID_OTHER},
    {"no_driver", false, false, expected_identity, PANEL_ID_NO_DRIVER},
};

INSTANTIATE_TEST_SUITE_P(Identity, IdentityTest, ::testing::ValuesIn(identity_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DriverResetCase {
    const char* name;
    bool present;
    bool refuse_setup;
    bool refuse_map;
    int result;  // -2: any non-zero map result
    bool reset;
};

class DriverResetTest : public ::testing::TestWithParam<DriverResetCase> {};

TEST_P(DriverResetTest, WritesTheResetWordOnlyAfterBothRequestsSucceed) {
    const DriverResetCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    profile.htm.present = c.present;
    profile.htm.refuse_setup = c.refuse_setup;
    profile.htm.refuse_map = c.refuse_map;
    testing_support::PanelTest panel(profile);

    const int result = ResetPanelByDriver();

    if (c.result == -2) {
        EXPECT_NE(result, 0);
        EXPECT_NE(result, -1);
    } else {
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(panel.panel().poll_reset(), c.reset);
    const auto resets = panel.events("reset");
    ASSERT_EQ(resets.size(), c.reset ? 1u : 0u);
    if (c.reset) {
        EXPECT_EQ(resets[0]["by"], "reset_driver");
    }
    EXPECT_TRUE(panel.events("message_box").empty());
}

const DriverResetCase driver_reset_cases[] = {
    {"accepted", true, false, false, -2, true},
    {"no_driver", false, false, false, -1, false},
    {"setup_refused", true, true, false, 0, false},
    {"map_refused", true, false, true, 0, false},
};

INSTANTIATE_TEST_SUITE_P(DriverReset, DriverResetTest, ::testing::ValuesIn(driver_reset_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriverReset, SendsTheSetupValueInPlaceOfTheBufferAndMapsTheReservedWord) {
    testing_support::PanelTest panel;
    ResetPanelByDriver();

    std::vector<std::int64_t> codes;
    for (const auto& event : panel.events("ioctl")) {
        if (event["device"] == "HTM1:") codes.push_back(event["code"]);
    }
    EXPECT_EQ(codes, (std::vector<std::int64_t>{HTM_IOCTL_SETUP, HTM_IOCTL_MAP}));
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

// The driver undoes its mapping when its handle closes: the word is written before that.
TEST(DriverReset, WritesTheWordWhileTheHandleIsOpen) {
    testing_support::PanelTest panel;

    EXPECT_FALSE(testing_support::fault_of([] { ResetPanelByDriver(); }));
    EXPECT_TRUE(panel.panel().poll_reset());
    EXPECT_EQ(panel.panel().handles().open_count(), 0u);
}

// A board driver that answers the map request without mapping: the write ends the launcher.
TEST(DriverReset, AWordLeftUnmappedIsAnAccessViolation) {
    platform::Profile profile = platform::default_profile();
    profile.htm.leave_word_unmapped = true;
    testing_support::PanelTest panel(profile);

    const auto fault = testing_support::fault_of([] { ResetPanelByDriver(); });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, platform::FaultKind::access_violation);
    EXPECT_FALSE(panel.panel().poll_reset());
}

struct ResetChoiceCase {
    const char* name;
    bool config_present;
    bool identity_matches;
    const char* reset_by;
    bool reset_driver_opened;
    bool box;
};

class ResetChoiceTest : public ::testing::TestWithParam<ResetChoiceCase> {};

TEST_P(ResetChoiceTest, OtherPanelsUseThePowerManagerTheRestTheResetDriver) {
    const ResetChoiceCase& c = GetParam();
    platform::Profile profile = platform::default_profile();
    profile.icf.present = c.config_present;
    if (!c.identity_matches) profile.icf.identity = "not this panel";
    testing_support::PanelTest panel(profile);

    ResetPanel(theApp.QueryPanelIdentity());
    panel.panel().poll_reset();

    bool opened_reset_driver = false;
    for (const auto& event : panel.events("open"))
        opened_reset_driver |= event["device"] == "HTM1:";
    EXPECT_EQ(opened_reset_driver, c.reset_driver_opened);
    const auto resets = panel.events("reset");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0]["by"], c.reset_by);

    // Without the configuration driver its box comes first, then the reset driver is tried.
    const auto& events = panel.panel().trace().events();
    const auto box = std::find_if(events.begin(), events.end(),
                                  [](const auto& e) { return e["event"] == "message_box"; });
    EXPECT_EQ(box != events.end(), c.box);
    if (c.box) {
        const auto htm = std::find_if(events.begin(), events.end(), [](const auto& e) {
            return e["event"] == "open" && e["device"] == "HTM1:";
        });
        EXPECT_LT(box - events.begin(), htm - events.begin());
    }
}

const ResetChoiceCase reset_choice_cases[] = {
    {"other_panel", true, false, "power_manager", false, false},
    {"matching_panel", true, true, "reset_driver", true, false},
    {"no_configuration_driver", false, true, "reset_driver", true, true},
};

INSTANTIATE_TEST_SUITE_P(ResetChoice, ResetChoiceTest, ::testing::ValuesIn(reset_choice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
