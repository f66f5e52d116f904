// The shortcut text the panel's shell reads: the count, "#", the command in the code page.
#include "platform/desktop/shortcut_command.h"

#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::desktop::read_shortcut;
using platform::desktop::ShortcutCommand;
using platform::desktop::ShortcutError;
using namespace std::string_literals;

struct ShortcutCase {
    const char* name;
    std::string bytes;
    unsigned code_page;
    ShortcutCommand command;  // when the shortcut reads
    ShortcutError error;
};

class ReadShortcut : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ReadShortcut, GivesTheProgramAndItsParametersOrWhyNot) {
    const ShortcutCase& c = GetParam();
    const platform::text::CodePage code_page(c.code_page);
    const auto read = read_shortcut(c.bytes, code_page);
    EXPECT_EQ(read.error(), c.error);
    if (c.error == ShortcutError::none && read) {
        EXPECT_EQ(*read, c.command);
    }
}

const ShortcutCase shortcut_cases[] = {
    {"as_the_launcher_writes_it",
     "19#\"\\Windows\\calc.exe\"\0"s,
     1252,
     {u"\\Windows\\calc.exe", {}},
     ShortcutError::none},
    {"with_the_setup_switch",
     "34#\"\\Flash Disk\\Run\\Vantrel.exe\" -DEV\0"s,
     1252,
     {u"\\Flash Disk\\Run\\Vantrel.exe", u"-DEV"},
     ShortcutError::none},
    {"quoted_path_with_spaces_and_parameters",
     "39#\"\\Flash Disk\\My Tools\\x.exe\"   /a \"b c\""s,
     1252,
     {u"\\Flash Disk\\My Tools\\x.exe", u"/a \"b c\""},
     ShortcutError::none},
    {"unquoted_program_and_parameters",
     "24#\\Windows\\pword.exe a.txt"s,
     1252,
     {u"\\Windows\\pword.exe", u"a.txt"},
     ShortcutError::none},
    {"bare_name", "9#\"app.exe\"\0"s, 1252, {u"app.exe", {}}, ShortcutError::none},
    // 계산기 in code page 949: three characters of two bytes each.
    {"code_page_949",
     "18#\"\\Windows\\\xB0\xE8\xBB\xEA\xB1\xE2.exe\"\0"s,
     949,
     {u"\\Windows\\계산기.exe", {}},
     ShortcutError::none},
    {"code_page_1252_beyond_ascii",
     "16#\"\\Windows\\\xE9.exe\""s,
     1252,
     {u"\\Windows\\é.exe", {}},
     ShortcutError::none},
    {"what_follows_the_count_is_not_read",
     "19#\"\\Windows\\calc.exe\"\r\nrest"s,
     1252,
     {u"\\Windows\\calc.exe", {}},
     ShortcutError::none},
    {"empty_file", ""s, 1252, {}, ShortcutError::no_count},
    {"no_count", "#\"\\Windows\\calc.exe\""s, 1252, {}, ShortcutError::no_count},
    {"text_instead_of_a_shortcut",
     "[InternetShortcut]\r\nURL=x\r\n"s,
     1252,
     {},
     ShortcutError::no_count},
    {"no_separator", "19\"\\Windows\\calc.exe\""s, 1252, {}, ShortcutError::no_separator},
    {"only_a_count", "19"s, 1252, {}, ShortcutError::no_separator},
    {"count_longer_than_the_command",
     "30#\"\\Windows\\calc.exe\"\0"s,
     1252,
     {},
     ShortcutError::cut_short},
    {"command_ended_by_a_zero_byte",
     "19#\"\\Windows\0\\calc.exe\""s,
     1252,
     {},
     ShortcutError::cut_short},
    {"count_of_many_digits",
     "0000000019#\"\\Windows\\calc.exe\""s,
     1252,
     {},
     ShortcutError::cut_short},
    {"nothing_but_spaces", "3#   "s, 1252, {}, ShortcutError::no_program},
    {"empty_quotes", "5#\"\" -x"s, 1252, {}, ShortcutError::no_program},
    {"count_cuts_the_closing_quote",
     "18#\"\\Windows\\calc.exe\""s,
     1252,
     {},
     ShortcutError::unclosed_quote},
};

INSTANTIATE_TEST_SUITE_P(Shortcuts, ReadShortcut, testing::ValuesIn(shortcut_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
