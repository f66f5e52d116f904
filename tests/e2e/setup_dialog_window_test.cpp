// The setup dialog in a real window on a private X server, driven with the mouse and keyboard
// as a person drives it. Every screen it passes through is, pixel for pixel, the one the headless
// screen draws for the same input, and the shortcut it makes is the launcher's.
#include "platform/gdi/png_reader.h"
#include "support/host_panel.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using testing_support::HostPanel;
using testing_support::RunningPanel;
using namespace std::string_literals;

// Screen points on the 800 x 480 screen, which the window shows at 1:1: the setup dialog at
// 160, 140, the open dialog and the message box centred over it.
struct Point {
    int x, y;
};
constexpr Point FILE_SELECT{581, 231};
constexpr Point CREATE_SHORTCUT{285, 285};
constexpr Point EXIT{611, 160};
constexpr Point OPEN_FIRST_ROW{300, 174};
constexpr Point OPEN_SECOND_ROW{300, 192};
constexpr Point OPEN_OK{443, 346};
constexpr Point MESSAGE_BOX_OK{400, 261};

const char SETUP_TITLE[] = "[ZEB] Vantrel Ver1.0";
const char SHORTCUT_BYTES[] = "27#\"\\Flash Disk\\Apps\\Tool.exe\"";

// What the person does, played by xdotool in the window and as a script on the headless screen.
struct Tap {
    Point at;
};
struct Type {
    std::string text;
};
struct Press {
    std::string key;  // the script's name of the key
};
// The panel shows a window of this title (once more than it had): the window's run waits for
// it in the trace before it goes on.
struct AwaitWindow {
    std::string title;
};
// The screen as it is now: a screenshot headless, what the window must come to show.
struct Compare {
    std::string what;
};
using Step = std::variant<Tap, Type, Press, AwaitWindow, Compare>;

struct Story {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

// The window's run waits for events, not for time; this only ends a run that hangs.
constexpr auto PATIENCE = std::chrono::seconds(10);

// X's names of the keys the stories press.
std::string xdotool_key(const std::string& key) {
    return key == "return" ? "Return" : key;
}

void furnish(HostPanel& panel) {
    panel.add_file("Flash Disk/Apps/Tool.exe");
    panel.add_file("Windows/explorer.exe");
    panel.add_folder("Windows/Desktop");
}

class SetupDialogWindowTest : public testing_support::XServerTest,
                              public testing::WithParamInterface<Story> {
protected:
    // Until the condition holds, or the program has ended, or it looks hung.
    template <class Condition>
    bool poll(RunningPanel& running, Condition holds) {
        return testing_support::wait_until(running, holds, PATIENCE);
    }

    // The program's window once the X server shows it.
    std::string panel_window(RunningPanel& running) {
        std::string window;
        poll(running, [&] {
            std::string error;
            const auto found = testing_support::run_program(
                {"xdotool", "search", "--onlyvisible", "--name", "^Vantrel panel$"}, error);
            if (found) window = found->substr(0, found->find('\n'));
            return !window.empty();
        });
        return window;
    }

    // The headless run of the story: its status, and a screenshot for each comparison.
    HostPanel::Run play_headless(const Story& story, std::vector<std::filesystem::path>& screens) {
        furnish(m_headless);
        const auto script = m_headless.folder() / "input.txt";
        std::ofstream out(script);
        for (const Step& step : story.steps) {
            if (const auto* tap = std::get_if<Tap>(&step)) {
                out << "tap " << tap->at.x << " " << tap->at.y << "\n";
            } else if (const auto* type = std::get_if<Type>(&step)) {
                out << "text " << type->text << "\n";
            } else if (const auto* press = std::get_if<Press>(&step)) {
                out << "key " << press->key << "\n";
            } else if (std::holds_alternative<Compare>(step)) {
                screens.push_back(m_headless.folder() /
                                  ("screen-" + std::to_string(screens.size()) + ".png"));
                out << "screenshot " << screens.back().string() << "\n";
            }
        }
        out.close();
        return m_headless.boot({"--input", script.string(), "--", "-DEV"});
    }

    // Polls the window until it shows the screenshot, then reports what differs.
    void expect_shown(RunningPanel& running, const std::string& window,
                      const std::filesystem::path& screenshot, const std::string& what) {
        platform::gdi::RgbImage expected;
        ASSERT_EQ(platform::gdi::read_png(screenshot, expected), "");
        std::string error;
        std::string mismatch = "nothing grabbed";
        poll(running, [&] {
            const auto shown = testing_support::grab_window(window, error);
            mismatch = shown ? testing_support::differences(*shown, expected) : error;
            return mismatch.empty();
        });
        EXPECT_EQ(mismatch, "") << what;
    }

    HostPanel m_headless;
    HostPanel m_panel;
};

TEST_P(SetupDialogWindowTest, ShowsTheHeadlessScreensAndWritesTheShortcut) {
    const Story& story = GetParam();
    std::vector<std::filesystem::path> screens;
    const auto reference = play_headless(story, screens);
    ASSERT_EQ(reference.status, 0) << reference.err;
    const auto reference_dialogs = reference.events("dialog");
    ASSERT_EQ(reference_dialogs.size(), 1u);
    ASSERT_EQ(reference_dialogs[0]["result"], 1) << "the story does not end by EXIT";

    furnish(m_panel);
    RunningPanel running = m_panel.start({"--display", "window", "--", "-DEV"});
    const std::string window = panel_window(running);
    ASSERT_FALSE(window.empty()) << "no window: " << running.finish(PATIENCE).err;

    std::map<std::string, std::size_t> awaited;
    std::size_t compared = 0;
    for (const Step& step : story.steps) {
        if (const auto* tap = std::get_if<Tap>(&step)) {
            xdotool({"mousemove", "--window", window, std::to_string(tap->at.x),
                     std::to_string(tap->at.y), "click", "1"});
        } else if (const auto* type = std::get_if<Type>(&step)) {
            xdotool({"type", type->text});
        } else if (const auto* press = std::get_if<Press>(&step)) {
            xdotool({"key", xdotool_key(press->key)});
        } else if (const auto* await = std::get_if<AwaitWindow>(&step)) {
            const std::size_t count = ++awaited[await->title];
            ASSERT_TRUE(poll(running,
                             [&] {
                                 std::size_t shown = 0;
                                 for (const auto& event :
                                      testing_support::events_named(running.trace(), "window"))
                                     shown += event["title"] == await->title;
                                 return shown >= count;
                             }))
                << "no window titled " << await->title;
        } else if (const auto* compare = std::get_if<Compare>(&step)) {
            ASSERT_NO_FATAL_FAILURE(
                expect_shown(running, window, screens.at(compared++), compare->what));
        }
    }

    const auto run = running.finish(PATIENCE);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto dialogs = run.events("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["result"], 1);
    EXPECT_EQ(m_panel.read("Flash Disk/SHORTCUT/Tool.lnk"), SHORTCUT_BYTES + "\0"s);
    // The taps hit what they hit headless because every window is where it is headless.
    EXPECT_EQ(run.events("window"), reference.events("window"));
}

const Story stories[] = {
    {"ByTaps",
     {AwaitWindow{SETUP_TITLE}, Tap{FILE_SELECT}, AwaitWindow{"Open"},
      Tap{OPEN_FIRST_ROW},   // [Flash Disk]
      Tap{OPEN_SECOND_ROW},  // [Apps], under [..]
      Tap{OPEN_SECOND_ROW},  // Tool.exe
      Compare{"the program picked in the open dialog"}, Tap{OPEN_OK}, Tap{CREATE_SHORTCUT},
      AwaitWindow{"Success"}, Compare{"the message box over the setup dialog"}, Tap{MESSAGE_BOX_OK},
      Compare{"the program chosen, on the setup dialog"}, Tap{EXIT}}},
    // The field holds the filter's pattern, selected, so that typing replaces it.
    {"ByTypedPath",
     {AwaitWindow{SETUP_TITLE}, Tap{FILE_SELECT}, AwaitWindow{"Open"},
      Type{"\\Flash Disk\\Apps\\Tool.exe"}, Compare{"the path typed in the open dialog"},
      Press{"return"}, Tap{CREATE_SHORTCUT}, AwaitWindow{"Success"}, Press{"return"},
      Compare{"the program chosen, on the setup dialog"}, Tap{EXIT}}},
};

INSTANTIATE_TEST_SUITE_P(Stories, SetupDialogWindowTest, testing::ValuesIn(stories),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
