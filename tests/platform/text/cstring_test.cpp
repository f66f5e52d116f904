#include <afx.h>

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string text_of(const CString& string) {
    return std::u16string(string, string.GetLength());
}

TEST(CStringTest, ConstructsFromTextPrefixAndRepeat) {
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(NULL)).IsEmpty());
    EXPECT_EQ(text_of(CString(u"abc")), u"abc");
    EXPECT_EQ(text_of(CString(u"abcdef", 3)), u"abc");
    EXPECT_EQ(text_of(CString(u'-', 4)), u"----");
    CString copy(u"x");
    copy = u"바탕";
    EXPECT_EQ(copy.GetLength(), 2);
    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(static_cast<LPCTSTR>(copy)[0], u'\0');
}

TEST(CStringTest, IndexingReadsAndWritesUnits) {
    CString string(u"abc");
    EXPECT_EQ(string.GetAt(1), u'b');
    EXPECT_EQ(string[2], u'c');
    EXPECT_EQ(string[3], u'\0');
    string.SetAt(0, u'X');
    EXPECT_EQ(text_of(string), u"Xbc");
}

TEST(CStringDeathTest, IndexOutsideTheStringAborts) {
    CString string(u"abc");
    EXPECT_DEATH(string.GetAt(4), "outside");
    EXPECT_DEATH(string.SetAt(3, u'x'), "outside");
    EXPECT_DEATH(string.GetAt(-1), "outside");
}

TEST(CStringTest, ConcatenatesWithStringsTextsAndUnits) {
    const CString name(u"Vantrel");
    EXPECT_EQ(text_of(name + CString(u".exe")), u"Vantrel.exe");
    EXPECT_EQ(text_of(name + u".exe"), u"Vantrel.exe");
    EXPECT_EQ(text_of(u"\\" + name), u"\\Vantrel");
    EXPECT_EQ(text_of(name + u'!'), u"Vantrel!");
    EXPECT_EQ(text_of(u'[' + name), u"[Vantrel");
    CString path(u"Run");
    path += u'\\';
    path += u"Run1";
    path += CString(u"\\");
    EXPECT_EQ(text_of(path), u"Run\\Run1\\");
}

TEST(CStringTest, ComparesOrdinallyAndWithoutCase) {
    const CString string(u"-DEV");
    EXPECT_TRUE(string == u"-DEV");
    EXPECT_TRUE(u"-DEV" == string);
    EXPECT_TRUE(string == CString(u"-DEV"));
    EXPECT_TRUE(string != u"-dev");
    EXPECT_TRUE(CString() == static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(CString(u"abc") < u"abd");
    EXPECT_TRUE(u"abc" < CString(u"abd"));
    EXPECT_FALSE(CString(u"b") < CString(u"a"));
    EXPECT_EQ(string.Compare(u"-DEV"), 0);
    EXPECT_LT(string.Compare(u"-DEW"), 0);
    EXPECT_GT(string.Compare(u"-DE"), 0);
    EXPECT_EQ(string.CompareNoCase(u"-dev"), 0);
    EXPECT_EQ(CString(u"ÉCOLE").CompareNoCase(u"école"), 0);
    EXPECT_LT(CString(u"apple").CompareNoCase(u"BANANA"), 0);
}

TEST(CStringTest, FindsUnitsAndTextsFromAStart) {
    const CString string(u"a.exe.exe");
    EXPECT_EQ(string.Find(u'.'), 1);
    EXPECT_EQ(string.Find(u'.', 2), 5);
    EXPECT_EQ(string.Find(u'?'), -1);
    EXPECT_EQ(string.Find(u".exe"), 1);
    EXPECT_EQ(string.Find(u".exe", 2), 5);
    EXPECT_EQ(string.Find(u".EXE"), -1);
    EXPECT_EQ(string.Find(u'.', 20), -1);
    EXPECT_EQ(string.ReverseFind(u'.'), 5);
    EXPECT_EQ(string.ReverseFind(u'\\'), -1);
}

TEST(CStringTest, TakesPartsClampedToTheString) {
    const CString string(u"abcdef");
    EXPECT_EQ(text_of(string.Left(2)), u"ab");
    EXPECT_EQ(text_of(string.Left(10)), u"abcdef");
    EXPECT_EQ(text_of(string.Left(-1)), u"");
    EXPECT_EQ(text_of(string.Right(2)), u"ef");
    EXPECT_EQ(text_of(string.Right(10)), u"abcdef");
    EXPECT_EQ(text_of(string.Mid(4)), u"ef");
    EXPECT_EQ(text_of(string.Mid(1, 3)), u"bcd");
    EXPECT_EQ(text_of(string.Mid(4, 10)), u"ef");
    EXPECT_EQ(text_of(string.Mid(10)), u"");
    EXPECT_EQ(text_of(string.Mid(-2, 2)), u"ab");
}

TEST(CStringTest, NameAfterTheLastBackslash) {
    const CString path(u"\\Flash Disk\\Run\\Vantrel.exe");
    EXPECT_EQ(text_of(path.Mid(path.ReverseFind(u'\\') + 1)), u"Vantrel.exe");
    const CString bare(u"Vantrel.exe");
    EXPECT_EQ(text_of(bare.Mid(bare.ReverseFind(u'\\') + 1)), u"Vantrel.exe");
}

struct ReplaceCase {
    std::u16string text, from, to, result;
    int count;
};

void PrintTo(const ReplaceCase& row, std::ostream* out) {
    *out << platform::text::to_utf8(row.text) << ": " << platform::text::to_utf8(row.from) << " -> "
         << platform::text::to_utf8(row.to);
}

class CStringReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(CStringReplaceTest, ReplacesLeftToRightAndCounts) {
    CString string(GetParam().text.c_str());
    EXPECT_EQ(string.Replace(GetParam().from.c_str(), GetParam().to.c_str()), GetParam().count);
    EXPECT_EQ(text_of(string), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Texts, CStringReplaceTest,
                         testing::Values(ReplaceCase{u"a.exe.exe", u".exe", u".lnk", u"a.lnk.lnk",
                                                     2},
                                         ReplaceCase{u"APP.EXE", u".exe", u".lnk", u"APP.EXE", 0},
                                         ReplaceCase{u"Flash Disk\\SHORTCUT\\x.exe", u".exe",
                                                     u".lnk", u"Flash Disk\\SHORTCUT\\x.lnk", 1},
                                         ReplaceCase{u"aaa", u"aa", u"b", u"ba", 1},
                                         ReplaceCase{u"aa", u"a", u"aa", u"aaaa", 2},
                                         ReplaceCase{u"x.exe", u".exe", u"", u"x", 1},
                                         ReplaceCase{u"abc", u"", u"x", u"abc", 0}));

TEST(CStringTest, ReplacesUnits) {
    CString string(u"a/b/c");
    EXPECT_EQ(string.Replace(u'/', u'\\'), 2);
    EXPECT_EQ(text_of(string), u"a\\b\\c");
}

TEST(CStringTest, ChangesCaseAndTrimsBlanks) {
    CString string(u" \t Vantrel ÉTÉ\r\n");
    EXPECT_EQ(text_of(string.TrimLeft()), u"Vantrel ÉTÉ\r\n");
    EXPECT_EQ(text_of(string.TrimRight()), u"Vantrel ÉTÉ");
    EXPECT_EQ(text_of(string.MakeLower()), u"vantrel été");
    EXPECT_EQ(text_of(string.MakeUpper()), u"VANTREL ÉTÉ");
    CString blanks(u"   ");
    EXPECT_TRUE(blanks.TrimRight().IsEmpty());
}

TEST(CStringTest, InsertsAndDeletesClamped) {
    CString string(u"ac");
    EXPECT_EQ(string.Insert(1, u'b'), 3);
    EXPECT_EQ(string.Insert(10, u"de"), 5);
    EXPECT_EQ(string.Insert(-1, u">"), 6);
    EXPECT_EQ(text_of(string), u">abcde");
    EXPECT_EQ(string.Delete(0), 5);
    EXPECT_EQ(string.Delete(3, 10), 3);
    EXPECT_EQ(text_of(string), u"abc");
}

TEST(CStringTest, BufferIsWrittenThenReleased) {
    CString string(u"ab");
    LPTSTR buffer = string.GetBuffer(10);
    wcscpy_s(buffer, 11, u"0123456789");
    string.ReleaseBuffer();
    EXPECT_EQ(text_of(string), u"0123456789");
    string.GetBuffer(0)[1] = u'\0';
    string.ReleaseBuffer();
    EXPECT_EQ(text_of(string), u"0");
    buffer = string.GetBufferSetLength(3);
    buffer[1] = u'x';
    buffer[2] = u'y';
    string.ReleaseBuffer(2);
    EXPECT_EQ(text_of(string), u"0x");
}

TEST(CStringTest, FormatUsesTheWidePrintf) {
    CString string;
    string.Format(u"Flash Disk\\SHORTCUT\\%s", u"100%s.exe");
    EXPECT_EQ(text_of(string), u"Flash Disk\\SHORTCUT\\100%s.exe");
    string.Format(u"%d", 42);
    EXPECT_EQ(text_of(string), u"42");
    string.Format(u"[%-4s|%04X]", u"ab", 0x2F);
    EXPECT_EQ(text_of(string), u"[ab  |002F]");
}

class CStringFormatLimitTest : public testing::TestWithParam<int> {};

TEST_P(CStringFormatLimitTest, KeepsAtMostTheFirst1024Characters) {
    std::u16string long_text;
    for (int i = 0; i < GetParam(); ++i) long_text += static_cast<char16_t>(u'a' + i % 26);
    CString string;
    string.Format(u"%s", long_text.c_str());
    EXPECT_EQ(text_of(string), long_text.substr(0, 1024));
}

INSTANTIATE_TEST_SUITE_P(Lengths, CStringFormatLimitTest, testing::Values(1023, 1024, 1025, 5000));

TEST(CStringTest, CopiesShareTheirUnitsUntilOneChanges) {
    CString original(u"Run1");
    const CString copy = original;
    EXPECT_EQ(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(original));
    original.SetAt(0, u'X');
    EXPECT_NE(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(original));
    EXPECT_EQ(text_of(copy), u"Run1");
    EXPECT_EQ(text_of(original), u"Xun1");
}

struct ChangeCase {
    const char* name;
    void (*change)(CString& string);
};

// Whichever of two copies changes, the other keeps the text they had.
class CStringCopyTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(CStringCopyTest, TheOtherCopyKeepsItsText) {
    CString original(u" Run\\Panel.exe ");
    CString copy(original);
    CString assigned;
    assigned = original;
    GetParam().change(original);
    EXPECT_EQ(text_of(copy), u" Run\\Panel.exe ");
    EXPECT_EQ(text_of(assigned), u" Run\\Panel.exe ");
    const std::u16string changed = text_of(original);
    GetParam().change(copy);
    EXPECT_EQ(text_of(copy), changed);
    EXPECT_EQ(text_of(assigned), u" Run\\Panel.exe ");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CStringCopyTest,
    testing::Values(ChangeCase{"set_at", [](CString& s) { s.SetAt(1, u'r'); }},
                    ChangeCase{"append_text", [](CString& s) { s += u".lnk"; }},
                    ChangeCase{"append_unit", [](CString& s) { s += u'!'; }},
                    ChangeCase{"lower", [](CString& s) { s.MakeLower(); }},
                    ChangeCase{"upper", [](CString& s) { s.MakeUpper(); }},
                    ChangeCase{"trim", [](CString& s) { s.TrimLeft().TrimRight(); }},
                    ChangeCase{"replace", [](CString& s) { s.Replace(u".exe", u".lnk"); }},
                    ChangeCase{"replace_unit", [](CString& s) { s.Replace(u'\\', u'/'); }},
                    ChangeCase{"insert", [](CString& s) { s.Insert(0, u"\\"); }},
                    ChangeCase{"delete", [](CString& s) { s.Delete(0, 4); }},
                    ChangeCase{"buffer",
                               [](CString& s) {
                                   s.GetBuffer(0)[1] = u'r';
                                   s.ReleaseBuffer();
                               }},
                    ChangeCase{"release_shorter", [](CString& s) { s.ReleaseBuffer(4); }},
                    ChangeCase{"format", [](CString& s) { s.Format(u"%d", 7); }},
                    ChangeCase{"assign", [](CString& s) { s = u"other"; }},
                    ChangeCase{"empty", [](CString& s) { s.Empty(); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(CStringTest, ACopyOfALentBufferTakesItsOwnUnits) {
    CString string(u"abc");
    LPTSTR buffer = string.GetBuffer(3);
    const CString copy = string;
    buffer[0] = u'X';
    string.ReleaseBuffer();
    EXPECT_EQ(text_of(copy), u"abc");
    EXPECT_EQ(text_of(string), u"Xbc");
}

TEST(CStringTest, TakesItsOwnTextAsAnArgument) {
    CString string(u"ab");
    string += string;
    EXPECT_EQ(text_of(string), u"abab");
    for (int i = 0; i < 6; ++i) string += static_cast<LPCTSTR>(string) + 1;
    EXPECT_EQ(string.GetLength(), 193);
    EXPECT_EQ(text_of(string).substr(0, 7), u"ababbab");
    string = static_cast<LPCTSTR>(string) + 189;
    EXPECT_EQ(text_of(string), u"bbab");
    string.Format(u"%s-%s", static_cast<LPCTSTR>(string), static_cast<LPCTSTR>(string));
    EXPECT_EQ(text_of(string), u"bbab-bbab");
}

}  // namespace
