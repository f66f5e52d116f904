#include <winerror.h>
#include <winnls.h>

#include "platform/panel/panel.h"
#include "platform/panel/profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class NlsTest : public testing::Test {
protected:
    explicit NlsTest(unsigned code_page = 1252)
        : m_panel(platform::Panel::in_memory(profile_with(code_page))), m_scope(*m_panel) {}

    static platform::Profile profile_with(unsigned code_page) {
        platform::Profile profile = platform::default_profile();
        profile.code_page = code_page;
        return profile;
    }

private:
    std::unique_ptr<platform::Panel> m_panel;
    platform::PanelScope m_scope;
};

class KoreanNlsTest : public NlsTest {
protected:
    KoreanNlsTest() : NlsTest(949) {}
};

TEST_F(NlsTest, AnsiCodePageIsThePanels) {
    EXPECT_EQ(GetACP(), 1252u);
}

TEST_F(KoreanNlsTest, AnsiCodePageIsThePanels) {
    EXPECT_EQ(GetACP(), 949u);
}

TEST_F(NlsTest, ConvertsThroughTheTerminator) {
    char bytes[8] = "#######";
    BOOL used_default = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"caf\u00E9", -1, bytes, 8, NULL, &used_default), 5);
    EXPECT_EQ(std::string(bytes, 6), std::string("caf\xE9\0#", 6));
    EXPECT_FALSE(used_default);
}

TEST_F(NlsTest, ConvertsAGivenLengthWithoutTerminator) {
    char bytes[4] = "###";
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcdef", 2, bytes, 4, NULL, NULL), 2);
    EXPECT_EQ(std::string(bytes, 3), "ab#");
}

TEST_F(NlsTest, CharacterWithoutAFormBecomesTheDefaultChar) {
    char bytes[16];
    BOOL used_default = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a바탕", -1, bytes, 16, NULL, &used_default), 4);
    EXPECT_STREQ(bytes, "a??");
    EXPECT_TRUE(used_default);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a바", -1, bytes, 16, "*", &used_default), 3);
    EXPECT_STREQ(bytes, "a*");
}

// Every character the code page cannot hold is reported and stands as the default char, one
// for each character: a surrogate pair is one character, an unpaired surrogate another.
struct UnconvertibleCase {
    const char* name;
    UINT code_page;
    std::u16string text;
    std::string bytes;
    bool used_default_char;
};

void PrintTo(const UnconvertibleCase& c, std::ostream* out) {
    *out << c.name;
}

class Unconvertible : public NlsTest, public testing::WithParamInterface<UnconvertibleCase> {};

TEST_P(Unconvertible, BecomesTheDefaultCharAndIsReported) {
    const UnconvertibleCase& c = GetParam();
    char bytes[64];
    BOOL used_default = !c.used_default_char;
    EXPECT_EQ(WideCharToMultiByte(c.code_page, 0, c.text.c_str(), -1, bytes, sizeof bytes, NULL,
                                  &used_default),
              static_cast<int>(c.bytes.size()) + 1);
    EXPECT_EQ(std::string(bytes), c.bytes);
    EXPECT_EQ(used_default, c.used_default_char);
}

const UnconvertibleCase unconvertible_cases[] = {
    {"western_path", 1252, u"\\Windows\\calc.exe", "\\Windows\\calc.exe", false},
    {"western_tag_in_a_path", 1252, u"\\Windows\\calc\U000E0041.exe", "\\Windows\\calc?.exe", true},
    {"western_first_tag_first", 1252, u"\U000E0000calc.exe", "?calc.exe", true},
    {"western_last_tag_last", 1252, u"calc.exe\U000E007F", "calc.exe?", true},
    {"western_tags_in_a_row", 1252, u"a\U000E0001\U000E0041\U000E007Fb", "a???b", true},
    {"western_emoji", 1252, u"x\U0001F600y", "x?y", true},
    {"western_last_plane", 1252, u"\U0010FFFD\u00E9", "?\xE9", true},
    {"western_lone_high_surrogate", 1252,
     u"a\xD800"
     u"b",
     "a?b", true},
    {"western_lone_low_surrogate", 1252,
     u"a\xDC41"
     u"b",
     "a?b", true},
    {"western_high_surrogate_last", 1252, u"ab\xDB40", "ab?", true},
    {"western_high_surrogate_before_a_tag", 1252, u"\xDB40\U000E0041", "??", true},
    {"western_pair_reversed", 1252, u"\xDC41\xDB40", "??", true},
    {"korean_path", 949, u"\\Windows\\바탕.exe", "\\Windows\\\xB9\xD9\xC5\xC1.exe", false},
    {"korean_tag_in_a_path", 949, u"\\Windows\\바탕\U000E0041.exe",
     "\\Windows\\\xB9\xD9\xC5\xC1?.exe", true},
    {"korean_first_tag_first", 949, u"\U000E0000바탕", "?\xB9\xD9\xC5\xC1", true},
    {"korean_last_tag_last", 949, u"바탕\U000E007F", "\xB9\xD9\xC5\xC1?", true},
    {"korean_tags_in_a_row", 949, u"a\U000E0001\U000E0041\U000E007Fb", "a???b", true},
    {"korean_ideograph_beyond_the_bmp", 949, u"\U00020000바", "?\xB9\xD9", true},
    {"korean_emoji", 949, u"x\U0001F600y", "x?y", true},
    {"korean_lone_high_surrogate", 949, u"바\xD800", "\xB9\xD9?", true},
    {"korean_lone_low_surrogate", 949, u"\xDC41바", "?\xB9\xD9", true},
    {"korean_high_surrogate_before_a_tag", 949, u"\xDB40\U000E0041", "??", true},
};

INSTANTIATE_TEST_SUITE_P(CodePages, Unconvertible, testing::ValuesIn(unconvertible_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NlsTest, ZeroSizeAsksForTheSizeNeeded) {
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc\u00E9", -1, NULL, 0, NULL, NULL), 5);
    EXPECT_EQ(WideCharToMultiByte(949, 0, u"바탕 화면", -1, NULL, 0, NULL, NULL), 10);
    EXPECT_EQ(MultiByteToWideChar(949, 0, "\xB9\xD9\xC5\xC1", -1, NULL, 0), 3);
}

TEST_F(NlsTest, TooSmallBufferFailsWholly) {
    char bytes[4] = "###";
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcd", -1, bytes, 4, NULL, NULL), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(bytes), "###");

    WCHAR wide[3] = u"##";
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(wide), u"##");
}

TEST_F(NlsTest, BadArgumentsAreInvalid) {
    using Call = int (*)();
    const Call calls[] = {
        [] {
            char bytes[4];
            return WideCharToMultiByte(12345, 0, u"a", -1, bytes, 4, NULL, NULL);
        },
        [] {
            char bytes[4];
            return WideCharToMultiByte(CP_ACP, 0, NULL, -1, bytes, 4, NULL, NULL);
        },
        [] {
            char bytes[4];
            return WideCharToMultiByte(CP_ACP, 0, u"a", 0, bytes, 4, NULL, NULL);
        },
        [] { return WideCharToMultiByte(CP_ACP, 0, u"a", -1, NULL, 4, NULL, NULL); },
        [] { return MultiByteToWideChar(CP_ACP, 0, "a", -2, NULL, 0); },
        [] { return MultiByteToWideChar(1, 0, "a", 1, NULL, -1); },
    };
    for (const Call call : calls) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(NlsTest, ExplicitCodePageOverridesThePanels) {
    char bytes[16];
    BOOL used_default = TRUE;
    EXPECT_EQ(WideCharToMultiByte(949, 0, u"바탕 화면", -1, bytes, 16, NULL, &used_default), 10);
    EXPECT_STREQ(bytes, "\xB9\xD9\xC5\xC1 \xC8\xAD\xB8\xE9");
    EXPECT_FALSE(used_default);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 16, NULL, NULL), 3);
    EXPECT_STREQ(bytes, "\xC3\xA9");
}

TEST_F(KoreanNlsTest, PanelCodePageConvertsBothWays) {
    char bytes[16];
    BOOL used_default = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"바탕 화면", -1, bytes, 16, NULL, &used_default), 10);
    EXPECT_STREQ(bytes, "\xB9\xD9\xC5\xC1 \xC8\xAD\xB8\xE9");
    EXPECT_FALSE(used_default);

    WCHAR wide[16];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, 16), 6);
    EXPECT_EQ(std::u16string(wide), u"바탕 화면");
}

}  // namespace
