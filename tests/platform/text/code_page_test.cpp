#include "platform/text/code_page.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::text::CodePage;

TEST(CodePageTest, SupportsTheKnownCodePagesOnly) {
    EXPECT_TRUE(CodePage::supports(1252));
    EXPECT_TRUE(CodePage::supports(949));
    EXPECT_TRUE(CodePage::supports(65001));
    EXPECT_TRUE(CodePage::supports(932));
    EXPECT_FALSE(CodePage::supports(0));
    EXPECT_FALSE(CodePage::supports(1));
    EXPECT_FALSE(CodePage::supports(12345));
    EXPECT_EQ(CodePage(949).number(), 949u);
}

struct EncodeCase {
    unsigned code_page;
    std::u16string text;
    std::string bytes;
    bool used_default_char;
};

void PrintTo(const EncodeCase& row, std::ostream* out) {
    *out << row.code_page << ": " << platform::text::to_utf8(row.text);
}

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

// Text whose every character has a form decodes back to itself.
TEST_P(EncodeTest, GivesTheCodePagesBytesAndDecodesBack) {
    const CodePage code_page(GetParam().code_page);
    const platform::text::Encoded encoded = code_page.encode(GetParam().text);
    EXPECT_EQ(encoded.bytes, GetParam().bytes);
    EXPECT_EQ(encoded.used_default_char, GetParam().used_default_char);
    if (!GetParam().used_default_char) {
        EXPECT_EQ(code_page.decode(encoded.bytes), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeTest,
    testing::Values(EncodeCase{1252, u"caf\u00E9", "caf\xE9", false},
                    EncodeCase{1252, u"\u20AC 5", "\x80 5", false},
                    EncodeCase{1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3), false},
                    EncodeCase{1252, u"바탕", "??", true},
                    EncodeCase{1252, u"a바b\u00E9", "a?b\xE9", true},
                    // A character outside the BMP is one character, so one '?'.
                    EncodeCase{1252, u"x\U0001F600y", "x?y", true},
                    EncodeCase{1252, u"\xD800x", "?x", true},
                    EncodeCase{949, u"바탕 화면", "\xB9\xD9\xC5\xC1\x20\xC8\xAD\xB8\xE9", false},
                    EncodeCase{949, u"Windows\\바탕 화면\\a.lnk",
                               "Windows\\\xB9\xD9\xC5\xC1 \xC8\xAD\xB8\xE9\\a.lnk", false},
                    EncodeCase{949, u"caf\u00E9", "caf?", true},
                    EncodeCase{65001, u"\u00E9바", "\xC3\xA9\xEB\xB0\x94", false}));

TEST(CodePageTest, UsesTheDefaultCharGiven) {
    const platform::text::Encoded encoded = CodePage(1252).encode(u"a바", "#");
    EXPECT_EQ(encoded.bytes, "a#");
    EXPECT_TRUE(encoded.used_default_char);
}

TEST(CodePageTest, LongTextConvertsWhole) {
    std::u16string text;
    for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? u"바" : u"a";
    const CodePage korean(949);
    const platform::text::Encoded encoded = korean.encode(text);
    EXPECT_FALSE(encoded.used_default_char);
    EXPECT_EQ(korean.decode(encoded.bytes), text);
}

TEST(CodePageTest, BytesThatAreNoCharacterDecodeToReplacement) {
    EXPECT_EQ(CodePage(949).decode("a\xB9"), u"a\uFFFD");
    EXPECT_EQ(CodePage(65001).decode("a\xFFz"), u"a\uFFFDz");
    EXPECT_EQ(CodePage(1252).decode("\xE9\x80"), u"\u00E9\u20AC");
}

}  // namespace
