// Panel paths: one spelling of a path for every way the panel's programs may write it.
#include "platform/storage/panel_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::storage::Error;
using platform::storage::PanelPath;

std::u16string repeated(std::u16string_view text, std::size_t times) {
    std::u16string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

struct PathCase {
    const char* name;
    std::u16string text;
    std::u16string parsed;  // empty when the text is refused
    Error refusal = Error::none;
};

class PanelPathParse : public ::testing::TestWithParam<PathCase> {};

TEST_P(PanelPathParse, NormalisesOrRefuses) {
    const PathCase& c = GetParam();
    const auto path = PanelPath::parse(c.text);
    if (c.refusal == Error::none) {
        ASSERT_TRUE(path) << static_cast<int>(path.error());
        EXPECT_EQ(path->text(), c.parsed);
    } else {
        ASSERT_FALSE(path);
        EXPECT_EQ(path.error(), c.refusal);
    }
}

const PathCase path_cases[] = {
    {"rooted", u"\\Flash Disk\\SHORTCUT", u"\\Flash Disk\\SHORTCUT"},
    {"without_leading_backslash", u"Flash Disk\\SHORTCUT", u"\\Flash Disk\\SHORTCUT"},
    {"trailing_backslash", u"\\Flash Disk\\SHORTCUT\\", u"\\Flash Disk\\SHORTCUT"},
    {"forward_slashes", u"/Flash Disk/SHORTCUT", u"\\Flash Disk\\SHORTCUT"},
    {"repeated_separators", u"\\\\Flash Disk\\\\\\SHORTCUT", u"\\Flash Disk\\SHORTCUT"},
    {"case_kept", u"\\flash disk\\ShortCut", u"\\flash disk\\ShortCut"},
    {"dot_dropped", u"\\Flash Disk\\.\\SHORTCUT\\.", u"\\Flash Disk\\SHORTCUT"},
    {"dot_dot_goes_up", u"\\Flash Disk\\Run\\..\\SHORTCUT", u"\\Flash Disk\\SHORTCUT"},
    {"dot_dot_stops_at_root", u"\\..\\..\\..\\Windows", u"\\Windows"},
    {"root", u"\\", u"\\"},
    {"root_by_dots", u"a\\..", u"\\"},
    {"percent_is_a_name", u"\\Run\\100%s %d.exe", u"\\Run\\100%s %d.exe"},
    {"korean_name", u"Windows\\바탕 화면", u"\\Windows\\바탕 화면"},
    {"surrogate_pair", u"\\\U0001F600.txt", u"\\\U0001F600.txt"},
    {"longest_name", u"\\" + std::u16string(255, u'n'), u"\\" + std::u16string(255, u'n')},
    {"empty", u"", u"", Error::path_not_found},
    {"device_name", u"ICF1:", u"", Error::invalid_name},
    {"colon_inside", u"\\Run\\a:b", u"", Error::invalid_name},
    {"star", u"\\Run\\*.exe", u"", Error::invalid_name},
    {"question_mark", u"\\Run\\a?.exe", u"", Error::invalid_name},
    {"quote", u"\\Run\\\"a\".exe", u"", Error::invalid_name},
    {"angle_bracket", u"\\Run\\a<b", u"", Error::invalid_name},
    {"pipe", u"\\Run\\a|b", u"", Error::invalid_name},
    {"control_character", u"\\Run\\a\tb", u"", Error::invalid_name},
    {"only_dots", u"\\Run\\...", u"", Error::invalid_name},
    {"lone_high_surrogate", u"\\a\xD800", u"", Error::invalid_name},
    {"lone_low_surrogate", u"\\a\xDC00z", u"", Error::invalid_name},
    {"name_too_long", u"\\" + std::u16string(256, u'n'), u"", Error::name_too_long},
    {"longest_text", repeated(u"\\a", 16383), repeated(u"\\a", 16383)},
    {"text_too_long", repeated(u"\\a", 16384), u"", Error::name_too_long},
};

INSTANTIATE_TEST_SUITE_P(Paths, PanelPathParse, ::testing::ValuesIn(path_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelPath, SpellingsThatDifferInCaseNameTheSameEntry) {
    const auto written = PanelPath::parse(u"Flash Disk\\SHORTCUT");
    const auto shouted = PanelPath::parse(u"\\FLASH DISK\\shortcut\\");
    const auto other = PanelPath::parse(u"\\Flash Disk\\SHORTCUTS");
    ASSERT_TRUE(written && shouted && other);
    EXPECT_TRUE(written->same_entry(*shouted));
    EXPECT_FALSE(written->same_entry(*other));
}

TEST(PanelPath, ParentAndNameSplitTheLastComponent) {
    const auto path = PanelPath::parse(u"\\Flash Disk\\SHORTCUT\\app.lnk");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->name(), u"app.lnk");
    EXPECT_EQ(path->parent().text(), u"\\Flash Disk\\SHORTCUT");
    EXPECT_EQ(path->parent().parent().parent().text(), u"\\");
    EXPECT_TRUE(path->parent().parent().parent().is_root());
}

TEST(PanelPath, PatternsTakeWildcardsInTheLastComponentOnly) {
    const auto pattern = PanelPath::parse_pattern(u"Flash Disk\\SHORTCUT\\*.lnk");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->name(), u"*.lnk");

    const auto in_folder = PanelPath::parse_pattern(u"\\Flash*\\SHORTCUT\\*.lnk");
    ASSERT_FALSE(in_folder);
    EXPECT_EQ(in_folder.error(), Error::invalid_name);

    EXPECT_FALSE(PanelPath::parse_pattern(u"\\Run\\*.exe\\x"));
    // ".." takes the wildcard away with its component.
    const auto climbed = PanelPath::parse_pattern(u"\\Run\\*.exe\\..\\x");
    ASSERT_TRUE(climbed);
    EXPECT_EQ(climbed->text(), u"\\Run\\x");
}

}  // namespace
