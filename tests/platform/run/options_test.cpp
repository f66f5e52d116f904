#include "platform/run/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::display::DisplayKind;
using platform::run::parse_options;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

struct GoodArgs {
    std::string name;
    std::vector<std::string_view> args;
    std::optional<std::filesystem::path> panel;
    std::optional<std::filesystem::path> trace;
    std::u16string command_line;
    bool help = false;
    std::optional<DisplayKind> display = {};
    std::optional<std::filesystem::path> input = {};
    std::optional<std::filesystem::path> screenshot = {};
    int boots = 1;
    bool version = false;
    bool scratch = false;
};

class GoodArgsTest : public testing::TestWithParam<GoodArgs> {};

TEST_P(GoodArgsTest, Parses) {
    const auto& expected = GetParam();
    const auto result = parse_options(expected.args);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->panel, expected.panel);
    EXPECT_EQ(result->trace, expected.trace);
    EXPECT_EQ(result->command_line, expected.command_line);
    EXPECT_EQ(result->help, expected.help);
    EXPECT_EQ(result->display, expected.display);
    EXPECT_EQ(result->input, expected.input);
    EXPECT_EQ(result->screenshot, expected.screenshot);
    EXPECT_EQ(result->boots, expected.boots);
    EXPECT_EQ(result->version, expected.version);
    EXPECT_EQ(result->scratch, expected.scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GoodArgsTest,
    testing::Values(
        GoodArgs{"Nothing", {}, {}, {}, u""}, GoodArgs{"OnlySeparator", {"--"}, {}, {}, u""},
        GoodArgs{"Dev", {"--", "-DEV"}, {}, {}, u"-DEV"},
        GoodArgs{"TrailingSpaceKept", {"--", "-DEV "}, {}, {}, u"-DEV "},
        GoodArgs{"JoinedBySingleSpaces", {"--", "-DEV", "a  b", "c"}, {}, {}, u"-DEV a  b c"},
        GoodArgs{"EmptyWordsKept", {"--", "", "x", ""}, {}, {}, u" x "},
        GoodArgs{
            "OptionsAfterSeparatorAreText", {"--", "--panel", "--", "x"}, {}, {}, u"--panel -- x"},
        GoodArgs{"Utf8", {"--", "\xED\x8C\xA8\xEB\x84\x90"}, {}, {}, u"\uD328\uB110"},
        GoodArgs{"Panel", {"--panel", "p/panel.toml"}, "p/panel.toml", {}, u""},
        GoodArgs{"PanelEquals", {"--panel=p/panel.toml"}, "p/panel.toml", {}, u""},
        GoodArgs{"EqualsInValue", {"--trace=a=b"}, {}, "a=b", u""},
        GoodArgs{"Everything",
                 {"--trace", "t.jsonl", "--panel=x.toml", "--", "-DEV"},
                 "x.toml",
                 "t.jsonl",
                 u"-DEV"},
        GoodArgs{"Help", {"--help"}, {}, {}, u"", true},
        GoodArgs{"HelpShort", {"-h"}, {}, {}, u"", true},
        GoodArgs{"Version", {"--version"}, {}, {}, u"", false, {}, {}, {}, 1, true},
        GoodArgs{"TraceOnStandardOutput", {"--trace", "-", "--", "-DEV"}, {}, "-", u"-DEV"},
        GoodArgs{"DisplayWindow", {"--display", "window"}, {}, {}, u"", false, DisplayKind::window},
        GoodArgs{
            "DisplayHeadless", {"--display=headless"}, {}, {}, u"", false, DisplayKind::headless},
        GoodArgs{"Input", {"--input", "play.txt"}, {}, {}, u"", false, {}, "play.txt"},
        GoodArgs{
            "Screenshot", {"--screenshot=out/end.png"}, {}, {}, u"", false, {}, {}, "out/end.png"},
        GoodArgs{
            "ScriptedRun",
            {"--display", "headless", "--input=a b.txt", "--screenshot", "end.png", "--", "-DEV"},
            {},
            {},
            u"-DEV",
            false,
            DisplayKind::headless,
            "a b.txt",
            "end.png"},
        GoodArgs{"Boots", {"--boots=2", "--", "-DEV"}, {}, {}, u"-DEV", false, {}, {}, {}, 2},
        GoodArgs{"PanelFolder", {"--panel", "images/panel-7/"}, "images/panel-7/", {}, u""},
        GoodArgs{"Scratch",
                 {"--scratch", "--panel=panels/default/panel.toml"},
                 "panels/default/panel.toml",
                 {},
                 u"",
                 false,
                 {},
                 {},
                 {},
                 1,
                 false,
                 true}),
    [](const auto& info) { return info.param.name; });

struct BadArgs {
    std::string name;
    std::vector<std::string_view> args;
    std::string error;
};

class BadArgsTest : public testing::TestWithParam<BadArgs> {};

TEST_P(BadArgsTest, NamesTheOption) {
    const auto result = parse_options(GetParam().args);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadArgsTest,
    testing::Values(
        BadArgs{"MissingValue", {"--panel"}, "--panel needs a value: --panel PANEL"},
        BadArgs{"EmptyValue", {"--trace="}, "--trace needs a value: --trace FILE"},
        BadArgs{"OptionAsValue", {"--panel", "--", "-DEV"}, "--panel needs a value: --panel PANEL"},
        BadArgs{"Unknown", {"--foo", "x"}, "unknown option --foo"},
        BadArgs{"UnknownWithValue", {"--foo=1"}, "unknown option --foo"},
        BadArgs{"UnknownShort", {"-x"}, "unknown option -x"},
        BadArgs{"Stray",
                {"--panel", "a.toml", "X"},
                "unexpected argument X (put the launcher's command line after --)"},
        BadArgs{
            "StrayDash", {"-"}, "unexpected argument - (put the launcher's command line after --)"},
        BadArgs{"FlagWithValue", {"--help=yes"}, "--help takes no value"},
        BadArgs{"ShortFlagWithValue", {"-h=yes"}, "-h takes no value"},
        BadArgs{"HelpTwice", {"-h", "--help"}, "--help is given more than once"},
        BadArgs{"Twice", {"--panel", "a", "--panel=b"}, "--panel is given more than once"},
        BadArgs{"ScratchWithValue", {"--scratch=yes"}, "--scratch takes no value"},
        BadArgs{"ScratchTwice", {"--scratch", "--scratch"}, "--scratch is given more than once"},
        BadArgs{"UnknownDisplay",
                {"--display", "fullscreen"},
                "--display is window or headless, not fullscreen"},
        BadArgs{
            "DisplayMissing", {"--display"}, "--display needs a value: --display window|headless"},
        BadArgs{"ScreenshotNotPng",
                {"--screenshot", "end.bmp"},
                "--screenshot needs a file name ending in .png, not end.bmp"},
        BadArgs{"InputTwice",
                {"--input", "a.txt", "--input", "b.txt"},
                "--input is given more than once"},
        BadArgs{"BootsZero",
                {"--boots", "0"},
                "--boots needs a whole number from 1 to 2147483647, not 0"},
        BadArgs{"BootsNotANumber",
                {"--boots", "2x"},
                "--boots needs a whole number from 1 to 2147483647, not 2x"},
        BadArgs{"BootsOneAboveTheBound",
                {"--boots", "2147483648"},
                "--boots needs a whole number from 1 to 2147483647, not 2147483648"},
        BadArgs{"BootsTooLarge",
                {"--boots", "99999999999"},
                "--boots needs a whole number from 1 to 2147483647, not 99999999999"}),
    [](const auto& info) { return info.param.name; });

TEST(UsageText, DescribesEveryOptionAndProfileKey) {
    const std::string text = platform::run::usage_text();
    for (const std::string_view part :
         {"--panel PANEL", "--scratch", "--trace FILE", "-h, --help", "--version", "[--]",
          "--display window|headless", "--input SCRIPT", "--screenshot FILE.png",
          "code_page = 1252", "[icf]", "start_mode", "[shell]"}) {
        EXPECT_NE(text.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << text;
    }
}

}  // namespace
