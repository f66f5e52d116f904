#include "platform/input/script_input.h"

#include "platform/gdi/surface.h"

#include "event_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::input;
using testing_support::event_text;

Script script_of(std::string_view text) {
    auto result = parse_script(text, "play.txt");
    EXPECT_TRUE(result.ok()) << result.error();
    return result ? *result : Script{};
}

// Everything the script input does, in order: its events and its hooks' calls.
class ScriptInputTest : public testing::Test {
protected:
    ScriptHooks hooks() {
        return {[this](unsigned milliseconds) {
                    log.push_back("wait " + std::to_string(milliseconds));
                },
                [this](const std::filesystem::path& file) {
                    log.push_back("screenshot " + file.string());
                    return screenshot_error;
                }};
    }

    // Plays until the source switches the panel off.
    void play(InputSource& source) {
        InputEvent event;
        while (source.next(event)) log.push_back(event_text(event));
        log.push_back("off");
    }

    std::vector<std::string> log;
    std::string screenshot_error;
};

TEST_F(ScriptInputTest, PlaysInOrderThenSwitchesOff) {
    ScriptInput input(script_of("tap 10 20\nwait 500\ntext hi\nscreenshot out/a.png\nkey tab\n"),
                      hooks());
    play(input);
    EXPECT_EQ(log,
              (std::vector<std::string>{"down 10 20", "up 10 20", "wait 500", "char U+0068",
                                        "char U+0069", "screenshot out/a.png", "key 9", "off"}));
}

TEST_F(ScriptInputTest, StaysOffOnceOver) {
    ScriptInput input(script_of("key return"), hooks());
    play(input);
    InputEvent event;
    EXPECT_FALSE(input.next(event));
    EXPECT_EQ(log, (std::vector<std::string>{"key 13", "off"}));
}

TEST_F(ScriptInputTest, HooksAtTheEndRunBeforeSwitchingOff) {
    ScriptInput input(script_of("screenshot last.png\nwait 7"), hooks());
    play(input);
    EXPECT_EQ(log, (std::vector<std::string>{"screenshot last.png", "wait 7", "off"}));
    EXPECT_EQ(input.error(), "");
}

// A follow-on source that records what reaches it.
class RecordingSource : public InputSource {
public:
    RecordingSource(std::vector<std::string>& log, std::vector<InputEvent> events)
        : m_log(log), m_events(std::move(events)) {}

    bool next(InputEvent& event) override {
        if (m_next == m_events.size()) return false;
        event = m_events[m_next++];
        return true;
    }
    void frame_ready(const platform::gdi::Surface&) override { m_log.push_back("frame"); }

private:
    std::vector<std::string>& m_log;
    std::vector<InputEvent> m_events;
    std::size_t m_next = 0;
};

TEST_F(ScriptInputTest, FollowOnSourceGoesOnAfterTheScript) {
    RecordingSource person(log, {StylusDown{1, 2}, Character{u'x'}});
    ScriptInput input(script_of("key escape"), hooks(), &person);
    play(input);
    EXPECT_EQ(log, (std::vector<std::string>{"key 27", "down 1 2", "char U+0078", "off"}));
}

TEST_F(ScriptInputTest, FramesReachTheFollowOnSourceWhileTheScriptPlays) {
    RecordingSource window(log, {});
    ScriptInput input(script_of("tap 1 1"), hooks(), &window);
    input.frame_ready(platform::gdi::Surface(1, 1, platform::gdi::PixelFormat::rgb565));
    EXPECT_EQ(log, (std::vector<std::string>{"frame"}));
}

TEST_F(ScriptInputTest, FailedScreenshotSwitchesOffWithTheLine) {
    RecordingSource person(log, {StylusDown{1, 2}});
    screenshot_error = "screenshot x/a.png: cannot open";
    ScriptInput input(script_of("tap 1 1\n\nscreenshot x/a.png\nkey tab"), hooks(), &person);
    play(input);
    InputEvent event;
    EXPECT_FALSE(input.next(event));
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 1", "up 1 1", "screenshot x/a.png", "off"}));
    EXPECT_EQ(input.error(), "play.txt:3: screenshot x/a.png: cannot open");
}

// While a host program holds the screen the script plays on a command at a time: its input is
// not the panel's, and a wait passes in slices, so that the panel sees the program end meanwhile.
TEST_F(ScriptInputTest, PassingTimePlaysOnACommandAtATimeAndSlicesWaits) {
    RecordingSource person(log, {StylusDown{1, 2}});
    ScriptInput input(script_of("tap 5 5\nwait 50\nscreenshot a.png\nwait 10"), hooks(), &person);
    std::vector<bool> still_on;
    for (int call = 0; call < 10; ++call)
        still_on.push_back(input.pass_time(std::chrono::milliseconds(20)));
    EXPECT_EQ(log, (std::vector<std::string>{"wait 20", "wait 20", "wait 10", "screenshot a.png",
                                             "wait 10"}));
    // The down and up of the tap, three slices, the screenshot, the last wait, the follow-on's
    // press; then it is off.
    EXPECT_EQ(still_on,
              (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
}

}  // namespace
