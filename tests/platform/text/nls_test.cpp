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
