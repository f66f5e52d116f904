// The summary's "commands:" line: the clicks among the commands that reached the setup dialog.
#include "platform/run/summary.h"

#include <winuser.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::trace::Event;

Event command(int id, int notification, const std::string& control) {
    return {{"event", "command"}, {"id", id}, {"notification", notification}, {"control", control}};
}

struct CommandsCase {
    std::string name;
    std::vector<Event> commands;
    std::string line;  // "" when the summary has no commands line
};

void PrintTo(const CommandsCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class SummaryCommands : public testing::TestWithParam<CommandsCase> {};

TEST_P(SummaryCommands, ListTheClicksAlone) {
    platform::run::Summary summary;
    summary.observe({{"event", "dialog"}, {"ok", true}});
    for (const Event& event : GetParam().commands) summary.observe(event);

    const std::string text = summary.text();
    if (GetParam().line.empty()) {
        EXPECT_EQ(text.find("commands:"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find("\n" + GetParam().line + "\n"), std::string::npos)
            << "no \"" << GetParam().line << "\" in:\n"
            << text;
    }
}

// What two taps on a skinned button and one on EXIT send: the second tap is a double click,
// which the button's parent hears twice.
const std::vector<Event> double_tap_then_exit = {
    command(1000, BN_CLICKED, "Create Shortcut "),
    command(1000, BN_DOUBLECLICKED, "Create Shortcut "),
    command(1000, BN_DOUBLECLICKED, "Create Shortcut "),
    command(1000, BN_CLICKED, "Create Shortcut "),
    command(1003, BN_CLICKED, "EXIT"),
};

INSTANTIATE_TEST_SUITE_P(
    Commands, SummaryCommands,
    testing::Values(
        CommandsCase{"DoubleClicksAreNoClicks", double_tap_then_exit,
                     "commands: 1000 (Create Shortcut) 1000 (Create Shortcut) 1003 (EXIT)"},
        CommandsCase{
            "FocusNotificationsAreNoClicks",
            {command(1001, BN_SETFOCUS, "File Select"), command(1001, BN_CLICKED, "File Select"),
             command(1001, BN_KILLFOCUS, "File Select")},
            "commands: 1001 (File Select)"},
        CommandsCase{"AKeysCommandWithoutAControl", {command(IDOK, BN_CLICKED, "")}, "commands: 1"},
        CommandsCase{"NotificationsAloneListNothing",
                     {command(1000, BN_DOUBLECLICKED, "Create Shortcut ")},
                     ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
