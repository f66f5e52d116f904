#include <tchar.h>

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"
#include "returning_handler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// Failures below reach the handler, which returns; what a default handler does is in
// parameter_validation_test.cpp.
using CheckedCopyTest = ReturningHandler;
using CheckedMemoryTest = ReturningHandler;

struct CasePair {
    std::u16string upper;
    std::u16string lower;
};

void PrintTo(const CasePair& row, std::ostream* out) {
    *out << platform::text::to_utf8(row.upper);
}

class CaseTest : public testing::TestWithParam<CasePair> {};

TEST_P(CaseTest, WcslwrLowerCasesInPlaceAndReturnsTheString) {
    std::u16string text = GetParam().upper;
    EXPECT_EQ(_wcslwr(text.data()), text.data());
    EXPECT_EQ(text, GetParam().lower);
}

TEST_P(CaseTest, WcsuprUpperCasesInPlace) {
    std::u16string text = GetParam().lower;
    EXPECT_EQ(_wcsupr(text.data()), text.data());
    EXPECT_EQ(text, GetParam().upper);
}

TEST_P(CaseTest, CaseInsensitiveCompareAndFoldSeeTheSameText) {
    EXPECT_EQ(_wcsicmp(GetParam().upper.c_str(), GetParam().lower.c_str()), 0);
    EXPECT_EQ(platform::text::fold_case(GetParam().upper), GetParam().lower);
    EXPECT_EQ(platform::text::fold_case(GetParam().lower), GetParam().lower);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CaseTest,
                         testing::Values(CasePair{u"RUN1\\VANTREL.EXE", u"run1\\vantrel.exe"},
                                         CasePair{u"ÉCOLE ÀÖÞ", u"école àöþ"},
                                         CasePair{u"ΑΒΓΔ ΣΩ", u"αβγδ σω"},
                                         CasePair{u"ПРИВЕТ ЁЖ", u"привет ёж"},
                                         CasePair{u"바탕 화면 123", u"바탕 화면 123"}));

TEST(CaseInsensitiveTest, OrderIsThatOfTheLowerCasedText) {
    EXPECT_LT(_wcsicmp(u"apple", u"BANANA"), 0);
    EXPECT_GT(_wcsicmp(u"Zebra", u"apple"), 0);
    EXPECT_LT(_wcsicmp(u"_", u"A"), 0);
    EXPECT_LT(_wcsicmp(u"abc", u"ABCD"), 0);
    EXPECT_EQ(_wcsnicmp(u"VANTREL.EXE", u"vantrel.lnk", 8), 0);
    EXPECT_NE(_wcsnicmp(u"VANTREL.EXE", u"vantrel.lnk", 9), 0);
}

TEST(WideStringTest, CompareAndSearchWorkOnUnits) {
    EXPECT_EQ(wcslen(u"바탕 화면"), 5u);
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"abcd", u"abc"), 0);
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_LT(wcsncmp(u"abcX", u"abcY", 4), 0);

    const WCHAR* path = u"\\Flash Disk\\Run\\a.exe";
    EXPECT_EQ(wcschr(path, u'\\'), path);
    EXPECT_EQ(wcsrchr(path, u'\\'), path + 15);
    EXPECT_EQ(wcschr(path, u'\0'), path + wcslen(path));
    EXPECT_EQ(wcschr(path, u'?'), nullptr);
    EXPECT_EQ(wcsstr(path, u"Run"), path + 12);
    EXPECT_EQ(wcsstr(path, u"run"), nullptr);
}

TEST(WideStringTest, CopyAndAppend) {
    WCHAR buffer[16];
    EXPECT_EQ(wcscat(wcscpy(buffer, u"a.exe"), u".lnk"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"a.exe.lnk");
}

TEST(WideStringTest, WcsncpyPadsShortSourceAndLeavesLongOneUnterminated) {
    WCHAR buffer[6] = u"#####";
    wcsncpy(buffer, u"ab", 4);
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0#\0", 6));
    wcsncpy(buffer, u"wxyz", 3);
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"wxy\0#\0", 6));
}

TEST_F(CheckedCopyTest, CopiesWhatFits) {
    WCHAR buffer[4];
    EXPECT_EQ(wcscpy_s(buffer, 4, u"exe"), 0);
    EXPECT_EQ(std::u16string(buffer), u"exe");
    EXPECT_EQ(wcscat_s(buffer, u""), 0);
    EXPECT_EQ(std::u16string(buffer), u"exe");
}

TEST_F(CheckedCopyTest, TooLongEmptiesTheDestination) {
    WCHAR buffer[4] = u"old";
    EXPECT_EQ(wcscpy_s(buffer, 4, u"long"), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[1], u'l');  // nothing past the terminator is written
    EXPECT_EQ(calls, 1);
}

TEST_F(CheckedCopyTest, NullArgumentsAreInvalid) {
    WCHAR buffer[4] = u"old";
    EXPECT_EQ(wcscpy_s(buffer, 4, nullptr), EINVAL);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(wcscpy_s(nullptr, 4, u"a"), EINVAL);
    buffer[0] = u'o';
    EXPECT_EQ(wcscpy_s(buffer, 0, u"a"), EINVAL);
    EXPECT_EQ(buffer[0], u'o');
    EXPECT_EQ(calls, 3);
}

TEST_F(CheckedCopyTest, ArrayFormUsesTheArraySize) {
    WCHAR buffer[4];
    EXPECT_EQ(wcscpy_s(buffer, u"abc"), 0);
    EXPECT_EQ(wcscpy_s(buffer, u"abcd"), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(calls, 1);
}

TEST_F(CheckedCopyTest, WcsncpySCopiesAPrefixOrTruncatesOnRequest) {
    WCHAR buffer[4];
    EXPECT_EQ(wcsncpy_s(buffer, 4, u"abcdef", 2), 0);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(wcsncpy_s(buffer, 4, u"abcdef", 4), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(wcsncpy_s(buffer, 4, u"abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(wcsncpy_s(buffer, 4, u"ab", _TRUNCATE), 0);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(calls, 1);  // a cut asked for is no failure
}

// wcsncpy_s of no characters, into a buffer of 4 holding "old" or into none.
struct NothingCopiedCase {
    const char* name;
    bool to_buffer;
    size_t size;
    bool from_text;
    int result;
    std::u16string left;  // the buffer afterwards, up to its terminator
    int calls;            // of the invalid-parameter handler
};

void PrintTo(const NothingCopiedCase& row, std::ostream* out) {
    *out << row.name;
}

class WcsncpySNothingTest : public ReturningHandler,
                            public testing::WithParamInterface<NothingCopiedCase> {};

TEST_P(WcsncpySNothingTest, NeedsNoSourceAndNoDestinationOfNoSize) {
    const NothingCopiedCase& c = GetParam();
    WCHAR buffer[4] = u"old";
    EXPECT_EQ(wcsncpy_s(c.to_buffer ? buffer : nullptr, c.size, c.from_text ? u"abc" : nullptr, 0),
              c.result);
    EXPECT_EQ(std::u16string(buffer), c.left);
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, WcsncpySNothingTest,
    testing::Values(NothingCopiedCase{"nothing_to_nowhere", false, 0, true, 0, u"old", 0},
                    NothingCopiedCase{"nothing_from_nowhere", false, 0, false, 0, u"old", 0},
                    NothingCopiedCase{"nothing_empties_the_buffer", true, 4, true, 0, u"", 0},
                    NothingCopiedCase{"nothing_needs_no_source", true, 4, false, 0, u"", 0},
                    NothingCopiedCase{"no_buffer_of_a_size", false, 4, true, EINVAL, u"old", 1},
                    NothingCopiedCase{"a_buffer_of_no_size", true, 0, true, EINVAL, u"old", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckedCopyTest, WcscatSAppendsOrFailsWhole) {
    WCHAR buffer[8] = u"Run";
    EXPECT_EQ(wcscat_s(buffer, 8, u"1\\a"), 0);
    EXPECT_EQ(std::u16string(buffer), u"Run1\\a");
    EXPECT_EQ(wcscat_s(buffer, 8, u"bc"), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    WCHAR unterminated[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(wcscat_s(unterminated, 3, u""), EINVAL);
    EXPECT_EQ(unterminated[0], u'\0');
    EXPECT_EQ(calls, 2);
}

TEST_F(CheckedMemoryTest, CopiesWhenItFits) {
    char dest[4] = {};
    EXPECT_EQ(memcpy_s(dest, sizeof dest, "abcd", 4), 0);
    EXPECT_EQ(std::string(dest, 4), "abcd");
}

TEST_F(CheckedMemoryTest, OverlongSourceZeroesTheDestination) {
    char dest[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(memcpy_s(dest, sizeof dest, "abcde", 5), ERANGE);
    EXPECT_EQ(std::string(dest, 4), std::string(4, '\0'));
    char moved[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(memmove_s(moved, sizeof moved, "abcde", 5), ERANGE);
    EXPECT_EQ(std::string(moved, 4), std::string(4, '\0'));
    EXPECT_EQ(calls, 2);
}

TEST_F(CheckedMemoryTest, NullSourceZeroesTheDestinationAndNothingToCopyIsFine) {
    char dest[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(memcpy_s(dest, sizeof dest, nullptr, 2), EINVAL);
    EXPECT_EQ(std::string(dest, 4), std::string(4, '\0'));
    EXPECT_EQ(memcpy_s(nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(memcpy_s(nullptr, 4, "ab", 2), EINVAL);
    EXPECT_EQ(calls, 2);
}

TEST_F(CheckedMemoryTest, MemmoveSHandlesOverlap) {
    char text[] = "abcdef";
    EXPECT_EQ(memmove_s(text + 2, 4, text, 4), 0);
    EXPECT_EQ(std::string(text), "ababcd");
}

struct NumberCase {
    std::u16string text;
    int value;
};

void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << platform::text::to_utf8(row.text);
}

class WtoiTest : public testing::TestWithParam<NumberCase> {};

TEST_P(WtoiTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(_wtoi(GetParam().text.c_str()), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WtoiTest,
    testing::Values(NumberCase{u"42", 42}, NumberCase{u" \t-17abc", -17}, NumberCase{u"+8", 8},
                    NumberCase{u"abc", 0}, NumberCase{u"", 0}, NumberCase{u"- 5", 0},
                    NumberCase{u"2147483647", INT_MAX}, NumberCase{u"-2147483648", INT_MIN},
                    NumberCase{u"99999999999", INT_MAX}, NumberCase{u"-99999999999", INT_MIN}));

}  // namespace
