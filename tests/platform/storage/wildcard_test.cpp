// Search patterns: which names a pattern's last component takes.
#include "platform/storage/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::storage::Wildcard;

struct WildcardCase {
    const char* name;
    std::u16string pattern;
    std::u16string entry;
    bool matches;
};

class WildcardMatch : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardMatch, TakesOrLeavesTheName) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(Wildcard(c.pattern).matches(c.entry), c.matches);
}

const WildcardCase wildcard_cases[] = {
    {"star_dot_star_takes_dotted", u"*.*", u"Panel.exe", true},
    {"star_dot_star_takes_undotted", u"*.*", u"runexe", true},
    {"star_dot_star_takes_leading_dot", u"*.*", u".hidden", true},
    {"star_takes_all", u"*", u"a.b.c", true},
    {"extension_ignores_case", u"*.lnk", u"A.LNK", true},
    {"extension_needs_the_dot", u"*.lnk", u"alnk", false},
    {"extension_at_the_end_only", u"*.lnk", u"a.lnk.bak", false},
    {"double_extension", u"*.lnk", u"a.exe.lnk", true},
    {"name_dot_star_takes_bare_name", u"app.*", u"app", true},
    {"name_dot_star_takes_extension", u"app.*", u"APP.EXE", true},
    {"name_dot_star_leaves_longer_name", u"app.*", u"apps", false},
    {"question_mark_is_one_character", u"a?c", u"abc", true},
    {"question_mark_is_not_none", u"a?c", u"ac", false},
    {"question_mark_is_not_two", u"a?c", u"abbc", false},
    {"literal_ignores_case", u"Vantrel.lnk", u"VANTREL.LNK", true},
    {"literal_is_whole_name", u"Vantrel.lnk", u"Vantrel.lnk2", false},
    {"star_backtracks", u"*a*b", u"xaxaxb", true},
    {"star_backtracks_to_failure", u"*a*b", u"xaxaxc", false},
    {"korean_literal", u"바탕 화면", u"바탕 화면", true},
    {"non_ascii_case", u"*.TXT", u"ÉTÉ.txt", true},
    {"latin_letters_fold", u"été.*", u"ÉTÉ.TXT", true},
};

INSTANTIATE_TEST_SUITE_P(Patterns, WildcardMatch, ::testing::ValuesIn(wildcard_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wildcard, OnlyPatternsWithoutWildcardsAreLiteral) {
    EXPECT_TRUE(Wildcard(u"Desktop").is_literal());
    EXPECT_FALSE(Wildcard(u"*.lnk").is_literal());
    EXPECT_FALSE(Wildcard(u"a?").is_literal());
}

TEST(Wildcard, ManyStarsOverALongNameStillAnswer) {
    const std::u16string name(255, u'a');
    EXPECT_FALSE(Wildcard(u"*a*a*a*a*a*a*a*a*a*a*b").matches(name));
    EXPECT_TRUE(Wildcard(u"*a*a*a*a*a*a*a*a*a*a*").matches(name));
}

}  // namespace
