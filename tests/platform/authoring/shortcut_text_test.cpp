// The shortcut text vantrel shortcut writes: the launcher's format to the byte, read back by the
// desktop and the check as the command it was made from, and refused where it could not be.
#include "platform/authoring/shortcut_text.h"
#include "platform/check/shortcut_reading.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::authoring::shortcut_bytes;
using platform::text::CodePage;
using namespace std::string_literals;

// Names a test case in test listings instead of dumping its bytes.
template <class Case>
requires requires(const Case& test_case) {
    test_case.name;
}
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case types.
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

// A command in UTF-16, the code page of the panel it is written for, and the exact bytes expected,
// including the closing zero.
struct WrittenCase {
    const char* name;
    std::u16string target;
    std::vector<std::u16string> parameters;
    unsigned code_page;
    std::string bytes;
};

class ShortcutWrittenTest : public testing::TestWithParam<WrittenCase> {};

// The bytes are checked against a fixed text first and only then read back. A round trip alone
// would pass if writer and reader shared the same mistake.
TEST_P(ShortcutWrittenTest, IsTheLaunchersFormatAndReadsBackAsItsCommand) {
    const WrittenCase& c = GetParam();
    const CodePage code_page(c.code_page);

    const auto written = shortcut_bytes(c.target, c.parameters, code_page);

    ASSERT_TRUE(written.ok()) << written.error().reason;
    EXPECT_EQ(*written, c.bytes);
    const auto read = platform::desktop::read_shortcut(*written, code_page);
    ASSERT_TRUE(read.ok());
    // The quotes belong to the file's format, so the program is read back without them.
    EXPECT_EQ(read->program, c.target);
    std::u16string joined;
    // The separator is added before all but the first parameter. {-a, two words} becomes "-a two
    // words", so the boundaries between parameters are not kept in the file and are compared as
    // one text.
    for (const auto& parameter : c.parameters) joined += (joined.empty() ? u"" : u" ") + parameter;
    // A command without parameters may read back as no value or as an empty text; both count as
    // equal to an empty join.
    EXPECT_EQ(read->parameters.value_or(u""), joined);
    EXPECT_FALSE(platform::check::shortcut_defect(*written, code_page));
}

// The number counts what lies between # and the closing zero, quotes included. SetupSwitch gives
// 27 for the path, 2 quotes, a space and 4 for -DEV, which is 34. KoreanTarget gives 18
// characters, although its three syllables take two bytes each in code page 949 and the command is
// 21 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutWrittenTest,
    testing::Values(
        WrittenCase{"Program", u"\\Windows\\calc.exe", {}, 1252, "19#\"\\Windows\\calc.exe\"\0"s},
        WrittenCase{"PathWithSpaces",
                    u"\\Flash Disk\\Run\\Run1\\Panel.exe",
                    {},
                    1252,
                    "32#\"\\Flash Disk\\Run\\Run1\\Panel.exe\"\0"s},
        WrittenCase{"SetupSwitch",
                    u"\\Flash Disk\\Run\\Vantrel.exe",
                    {u"-DEV"},
                    1252,
                    "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s},
        WrittenCase{"ParametersJoinedBySingleSpaces",
                    u"app.exe",
                    {u"-a", u"two words"},
                    1252,
                    "22#\"app.exe\" -a two words\0"s},
        // The count is of characters, not of the code page's bytes.
        WrittenCase{"KoreanTarget",
                    u"\\Windows\\계산기.exe",
                    {},
                    949,
                    "18#\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"\0"s},
        WrittenCase{"AccentOnWesternPanel",
                    u"\\Windows\\Café.exe",
                    {},
                    1252,
                    "19#\"\\Windows\\Caf\xE9.exe\"\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

// A command that cannot be written, with the code page it fails on; some targets refused for one
// code page are accepted for another.
struct RefusedCase {
    const char* name;
    std::u16string target;
    std::vector<std::u16string> parameters;
    unsigned code_page;
    std::string reason;  // a part of the message
};

class ShortcutRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ShortcutRefusedTest, SaysWhy) {
    const RefusedCase& c = GetParam();

    const auto written = shortcut_bytes(c.target, c.parameters, CodePage(c.code_page));

    ASSERT_FALSE(written.ok());
    // A part of the message is enough, so its wording can grow around the words that name the
    // cause.
    EXPECT_NE(written.error().reason.find(c.reason), std::string::npos) << written.error().reason;
}

// Parameters are numbered from 1 in messages, so the carriage return in the second one is reported
// for parameter 2. Characters beyond U+FFFF are two UTF-16 units but must be named as one code
// point, as U+1F600 and U+E0041 are. In the last case the quoted target and a space add 10 to the
// 5000 characters, giving 5010 against the limit of 4096.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutRefusedTest,
    testing::Values(
        RefusedCase{"EmptyTarget", u"", {}, 1252, "the target is empty"},
        RefusedCase{"QuoteInTarget", u"a\"b.exe", {}, 1252, "double quote"},
        RefusedCase{"LineEndInTarget", u"app.exe\n", {}, 1252, "control character U+000A"},
        RefusedCase{"LineEndInParameter",
                    u"app.exe",
                    {u"-a", u"b\r"},
                    1252,
                    "parameter 2 holds the control character U+000D"},
        RefusedCase{"HangulOnWesternPanel",
                    u"\\Windows\\계산기.exe",
                    {},
                    1252,
                    "code page 1252 cannot hold \"계\" (U+ACC4) of the target"},
        RefusedCase{"EmojiInParameter",
                    u"app.exe",
                    {u"\U0001F600"},
                    949,
                    "code page 949 cannot hold \"\xF0\x9F\x98\x80\" (U+1F600) of parameter 1"},
        RefusedCase{"TagCharacter", u"calc\U000E0041.exe", {}, 1252, "(U+E0041) of the target"},
        RefusedCase{"LongerThanTheDesktopReads",
                    u"app.exe",
                    {std::u16string(5000, u'x')},
                    1252,
                    "the desktop reads only its first 4096"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
