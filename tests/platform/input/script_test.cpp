#include "platform/input/script.h"

#include "event_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::input::load_script;
using platform::input::parse_script;
using testing_support::step_texts;

// gtest finds PrintTo by argument-dependent lookup, so it has to stand in the same namespace as
// the case types. The constraint keeps it to types with a name, and without it a failing row would
// be printed as raw bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

// A text that must parse, with the steps expected from it; steps is empty when the text holds no
// command.
struct GoodScript {
    std::string name;
    std::string text;
    std::vector<std::string> steps;  // "line: action"
};

class GoodScriptTest : public testing::TestWithParam<GoodScript> {};

TEST_P(GoodScriptTest, GivesTheSteps) {
    const auto result = parse_script(GetParam().text, "play.txt");
    // Stops here on a failed parse, since the next line reads the value that only a good result
    // has.
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(step_texts(*result), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Script, GoodScriptTest,
    testing::Values(
        GoodScript{"Empty", "", {}},
        GoodScript{"BlankAndCommentLines", "\n   \n# a comment\n  # indented\n\t\n", {}},
        GoodScript{"Down", "down 10 20", {"1: down 10 20"}},
        GoodScript{"Move", "move 0 479", {"1: move 0 479"}},
        GoodScript{"Up", "up 799 0", {"1: up 799 0"}},
        GoodScript{"TapIsDownAndUp", "tap 5 6", {"1: down 5 6", "1: up 5 6"}},
        GoodScript{"BlanksBetweenWords", " \ttap\t 5    6 \t", {"1: down 5 6", "1: up 5 6"}},
        GoodScript{"TrailingComment", "down 1 2 # press", {"1: down 1 2"}},
        GoodScript{"CommentRightAfter", "down 1 2#press", {"1: down 1 2"}},
        GoodScript{"KeyReturn", "key return", {"1: key 13"}},
        GoodScript{"KeyEscape", "key escape", {"1: key 27"}},
        GoodScript{"KeyTab", "key tab", {"1: key 9"}},
        GoodScript{"KeySpace", "key space", {"1: key 32"}},
        GoodScript{"KeyBackspace", "key backspace", {"1: key 8"}},
        GoodScript{"KeyLeft", "key left", {"1: key 37"}},
        GoodScript{"KeyUp", "key up", {"1: key 38"}},
        GoodScript{"KeyRight", "key right", {"1: key 39"}},
        GoodScript{"KeyDown", "key down # next field", {"1: key 40"}},
        GoodScript{"TextOneEventAUnit", "text Ab", {"1: char U+0041", "1: char U+0062"}},
        GoodScript{"TextKeepsHashAndBlanks",
                   "text a # b ",
                   {"1: char U+0061", "1: char U+0020", "1: char U+0023", "1: char U+0020",
                    "1: char U+0062", "1: char U+0020"}},
        GoodScript{"TextAfterOneBlank", "text  x", {"1: char U+0020", "1: char U+0078"}},
        GoodScript{"TextUtf8ToUtf16",
                   "text \xED\x8C\xA8\xF0\x9F\x98\x80",
                   {"1: char U+D328", "1: char U+D83D", "1: char U+DE00"}},
        GoodScript{"Wait", "wait 250", {"1: wait 250"}},
        GoodScript{"WaitZero", "wait 0 # nothing", {"1: wait 0"}},
        GoodScript{"Screenshot", "screenshot shots/first.png", {"1: screenshot shots/first.png"}},
        GoodScript{
            "ScreenshotWithBlanks", "screenshot my shot.png  # x", {"1: screenshot my shot.png"}},
        GoodScript{"LineNumbersCountEveryLine",
                   "# setup\n\ntap 1 2\r\nwait 10\r\n\nkey return\n",
                   {"3: down 1 2", "3: up 1 2", "4: wait 10", "6: key 13"}},
        GoodScript{"CarriageReturnNotText", "text a\r\n", {"1: char U+0061"}}),
    [](const auto& info) { return info.param.name; });

// A text that must be refused, with the complete message, so that a change of wording has to be
// made here too.
struct BadScript {
    std::string name;
    std::string text;
    std::string error;
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesTheFileAndLine) {
    const auto result = parse_script(GetParam().text, "play.txt");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().error);
}

// The middle of the message shared by down, move, up and tap. It begins with the quote that closes
// the expected form and ends with the one that opens the line as written. The rows wrap it in
// std::string because a string_view cannot be joined to a literal with +.
constexpr std::string_view coordinates = "\" where X and Y are whole numbers from 0, got \"";

INSTANTIATE_TEST_SUITE_P(
    Script, BadScriptTest,
    testing::Values(
        BadScript{"UnknownCommand", "\n\nclick 1 2",
                  "play.txt:3: unknown command \"click\" (expected down, move, up, tap, key, "
                  "text, wait or screenshot)"},
        BadScript{"CommandsAreLowerCase", "TAP 1 2",
                  "play.txt:1: unknown command \"TAP\" (expected down, move, up, tap, key, "
                  "text, wait or screenshot)"},
        BadScript{"TapOneNumber", "tap 1",
                  "play.txt:1: expected \"tap X Y" + std::string(coordinates) + "tap 1\""},
        BadScript{"DownThreeNumbers", "down 1 2 3",
                  "play.txt:1: expected \"down X Y" + std::string(coordinates) + "down 1 2 3\""},
        BadScript{"MoveNegative", "move -1 2",
                  "play.txt:1: expected \"move X Y" + std::string(coordinates) + "move -1 2\""},
        BadScript{"UpNotANumber", "up 1 y2",
                  "play.txt:1: expected \"up X Y" + std::string(coordinates) + "up 1 y2\""},
        BadScript{
            "CoordinateTooLarge", "tap 99999999999 1",
            "play.txt:1: expected \"tap X Y" + std::string(coordinates) + "tap 99999999999 1\""},
        BadScript{"NumberWithUnit", "tap 10px 1",
                  "play.txt:1: expected \"tap X Y" + std::string(coordinates) + "tap 10px 1\""},
        BadScript{"CoordinatesCommentedOut", "tap #1 2",
                  "play.txt:1: expected \"tap X Y" + std::string(coordinates) + "tap #1 2\""},
        BadScript{"UnknownKey", "key enter",
                  "play.txt:1: expected \"key NAME\" where NAME is return, escape, tab, space, "
                  "backspace, left, right, up or down, got \"key enter\""},
        BadScript{"KeyMissing", "key",
                  "play.txt:1: expected \"key NAME\" where NAME is return, escape, tab, space, "
                  "backspace, left, right, up or down, got \"key\""},
        BadScript{"TwoKeys", "key up down",
                  "play.txt:1: expected \"key NAME\" where NAME is return, escape, tab, space, "
                  "backspace, left, right, up or down, got \"key up down\""},
        BadScript{"TextEmpty", "text",
                  "play.txt:1: expected \"text STRING\" where STRING is the characters to type, "
                  "got \"text\""},
        BadScript{"WaitNegative", "wait -5",
                  "play.txt:1: expected \"wait MS\" where MS is a whole number of milliseconds, "
                  "got \"wait -5\""},
        BadScript{"WaitFraction", "wait 1.5",
                  "play.txt:1: expected \"wait MS\" where MS is a whole number of milliseconds, "
                  "got \"wait 1.5\""},
        BadScript{"ScreenshotNotPng", "screenshot shot.jpg",
                  "play.txt:1: expected \"screenshot FILE.png\" where FILE.png is a file name "
                  "ending in .png, got \"screenshot shot.jpg\""},
        BadScript{"ScreenshotMissing", "screenshot # later",
                  "play.txt:1: expected \"screenshot FILE.png\" where FILE.png is a file name "
                  "ending in .png, got \"screenshot # later\""},
        BadScript{"FirstBadLineWins", "tap 1 2\nwait x\nkey nope",
                  "play.txt:2: expected \"wait MS\" where MS is a whole number of milliseconds, "
                  "got \"wait x\""},
        BadScript{"LineTooLong", "tap 1 2\n" + std::string(64 * 1024 + 1, '#'),
                  "play.txt:2: the line is longer than 64 KiB"},
        BadScript{"LongLineBeforeABadOne", "text " + std::string(64 * 1024, 'a') + "\nfly",
                  "play.txt:1: the line is longer than 64 KiB"}),
    [](const auto& info) { return info.param.name; });

// The limit is 65536 bytes without the line end. "text " takes 5 of them and leaves 65531 letters,
// each of which becomes a step. With the carriage return the line has 65537 bytes, so this fails
// if the return is counted.
TEST(ParseScript, TakesALineOfTheLimitWithItsCarriageReturn) {
    const std::string line = "text " + std::string(64 * 1024 - 5, 'a');
    const auto result = parse_script(line + "\r\n", "play.txt");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->steps.size(), 64u * 1024 - 5);
}

class ScriptFileTest : public testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return m_folder.path() / name; }

    const testing_support::TemporaryFolder m_folder{"vantrel-script-"};
};

TEST_F(ScriptFileTest, LoadsAFile) {
    const auto path = file("play.txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load_script opens the file.
    std::ofstream(path) << "tap 3 4\nscreenshot after.png\n";
    const auto result = load_script(path);
    ASSERT_TRUE(result.ok()) << result.error();
    // The script is named by its full path, the same text that its errors begin with.
    EXPECT_EQ(result->name, path.string());
    EXPECT_EQ(step_texts(*result),
              (std::vector<std::string>{"1: down 3 4", "1: up 3 4", "2: screenshot after.png"}));
}

TEST_F(ScriptFileTest, ErrorsNameTheFile) {
    const auto path = file("bad.txt");
    std::ofstream(path) << "tap 3 4\nfly away\n";
    const auto result = load_script(path);
    ASSERT_FALSE(result.ok());
    // Compares just the path and the three characters ":2:" after it; the tables above cover the
    // wording that follows.
    EXPECT_EQ(result.error().substr(0, path.string().size() + 3), path.string() + ":2:");
}

TEST_F(ScriptFileTest, MissingFileIsAnError) {
    // Nothing creates this file. The end of the expected message is the system's own text for a
    // file that does not exist.
    const auto path = file("missing.txt");
    const auto result = load_script(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), path.string() + ": cannot read: No such file or directory");
}

TEST_F(ScriptFileTest, FileLargerThanTheLimitIsRefused) {
    const auto path = file("huge.txt");
    std::ofstream(path) << "tap 1 2\n";
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    const auto result = load_script(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), path.string() + ": cannot read: it is larger than 16 MiB");
}

}  // namespace
