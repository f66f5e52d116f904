// One reading of a shortcut for the desktop that opens it and the check that judges it: the
// check finds a defect exactly where the desktop cannot open the shortcut.
#include "platform/check/shortcut_reading.h"
#include "platform/desktop/shortcut_command.h"
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::desktop::ShortcutError;
using namespace std::string_literals;

struct ReadingCase {
    const char* name;
    std::string bytes;
    ShortcutError desktop;  // what the desktop makes of it
    const char* finding;    // the check's code, or "" for none
};

class OneShortcutReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(OneShortcutReading, TheCheckFindsWhatTheDesktopRefuses) {
    const ReadingCase& c = GetParam();
    const platform::text::CodePage code_page(1252);

    EXPECT_EQ(platform::desktop::read_shortcut(c.bytes, code_page).error(), c.desktop);
    const auto defect = platform::check::shortcut_defect(c.bytes, code_page);
    EXPECT_EQ(defect ? defect->code : "", c.finding);
    if (defect) {
        EXPECT_NE(defect->message.find("the desktop cannot open it"), std::string::npos)
            << defect->message;
    }
}

const ReadingCase reading_cases[] = {
    {"as_written", "19#\"\\Windows\\calc.exe\"\0"s, ShortcutError::none, ""},
    // The count ends the command; a line end after it is not read.
    {"line_end_after_the_command", "17#\\Windows\\calc.exe\r\n"s, ShortcutError::none, ""},
    {"count_shorter_than_the_file", "8#calc.exe -x"s, ShortcutError::none, ""},
    {"quote_never_closed", "4#\"abc"s, ShortcutError::unclosed_quote, "shortcut_unclosed_quote"},
    {"count_cuts_the_closing_quote", "18#\"\\Windows\\calc.exe\""s, ShortcutError::unclosed_quote,
     "shortcut_unclosed_quote"},
    {"no_count", "\"\\Windows\\calc.exe\""s, ShortcutError::no_count, "shortcut_no_count"},
    {"no_separator", "19\"\\Windows\\calc.exe\""s, ShortcutError::no_separator,
     "shortcut_no_count"},
    {"count_longer_than_the_command", "30#\"\\Windows\\calc.exe\"\0"s, ShortcutError::cut_short,
     "shortcut_count_mismatch"},
    {"nothing_but_spaces", "3#   "s, ShortcutError::no_program, "shortcut_no_target"},
};

INSTANTIATE_TEST_SUITE_P(Shortcuts, OneShortcutReading, testing::ValuesIn(reading_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneShortcutReading, ACharacterTheCodePageHasNotIsFoundThoughTheDesktopOpensIt) {
    const std::string bytes = "11#\"\\Win\x81.exe\""s;
    const platform::text::CodePage code_page(1252);
    EXPECT_TRUE(platform::desktop::read_shortcut(bytes, code_page).ok());
    const auto defect = platform::check::shortcut_defect(bytes, code_page);
    ASSERT_TRUE(defect);
    EXPECT_EQ(defect->code, "shortcut_undecodable");
}

}  // namespace
