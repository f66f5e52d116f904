#include <tchar.h>

#include "platform/text/utf.h"
#include "returning_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

struct PrintCase {
    std::u16string expected;
    int (*print)(WCHAR* buffer);
};

void PrintTo(const PrintCase& row, std::ostream* out) {
    *out << '"' << platform::text::to_utf8(row.expected) << '"';
}

class SwprintfTest : public testing::TestWithParam<PrintCase> {};

TEST_P(SwprintfTest, WritesTextAndTerminatorAndReturnsLength) {
    WCHAR buffer[128];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const int written = GetParam().print(buffer);
    EXPECT_EQ(std::u16string(buffer), GetParam().expected);
    EXPECT_EQ(written, static_cast<int>(GetParam().expected.size()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Conversions, SwprintfTest, testing::Values(
    // A string argument is copied as it is, never read as a format.
    PrintCase{u"100% sure: %s %d", [](WCHAR* b) { return swprintf(b, u"%s", u"100% sure: %s %d"); }},
    PrintCase{u"[%s]", [](WCHAR* b) { return swprintf(b, u"[%ls]", u"%s"); }},
    PrintCase{u"Flash Disk\\SHORTCUT\\a.exe",
              [](WCHAR* b) { return swprintf(b, u"Flash Disk\\SHORTCUT\\%s", u"a.exe"); }},
    PrintCase{u"바탕 화면", [](WCHAR* b) { return swprintf(b, u"%s", u"바탕 화면"); }},
    PrintCase{u"(null)", [](WCHAR* b) { return swprintf(b, u"%s", static_cast<const WCHAR*>(nullptr)); }},
    PrintCase{u"narrow \u00E9", [](WCHAR* b) { return swprintf(b, u"%hs", "narrow \xE9"); }},
    PrintCase{u"narrow", [](WCHAR* b) { return swprintf(b, u"%S", "narrow"); }},
    PrintCase{u"|  abc|abc  |", [](WCHAR* b) { return swprintf(b, u"|%5s|%-5s|", u"abc", u"abc"); }},
    PrintCase{u"ab", [](WCHAR* b) { return swprintf(b, u"%.2s", u"abcdef"); }},
    PrintCase{u"abc", [](WCHAR* b) { return swprintf(b, u"%.*s", 3, u"abcdef"); }},
    PrintCase{u"Z한  Z", [](WCHAR* b) { return swprintf(b, u"%c%c%3c", u'Z', u'한', u'Z'); }},
    PrintCase{u"q", [](WCHAR* b) { return swprintf(b, u"%hc", 'q'); }},
    PrintCase{u"100%", [](WCHAR* b) { return swprintf(b, u"%d%%", 100); }},
    PrintCase{u"-7 -7", [](WCHAR* b) { return swprintf(b, u"%d %i", -7, -7); }},
    PrintCase{u"   42|42   |", [](WCHAR* b) { return swprintf(b, u"%5d|%-5d|", 42, 42); }},
    PrintCase{u"-0042", [](WCHAR* b) { return swprintf(b, u"%05d", -42); }},
    PrintCase{u"+5  5", [](WCHAR* b) { return swprintf(b, u"%+d % d", 5, 5); }},
    PrintCase{u"007   007", [](WCHAR* b) { return swprintf(b, u"%.3d %5.3d", 7, 7); }},
    PrintCase{u"[]", [](WCHAR* b) { return swprintf(b, u"[%.0d]", 0); }},
    PrintCase{u"    42|7   |", [](WCHAR* b) { return swprintf(b, u"%*d|%*d|", 6, 42, -4, 7); }},
    PrintCase{u"-2147483648", [](WCHAR* b) { return swprintf(b, u"%d", INT_MIN); }},
    PrintCase{u"4294967295", [](WCHAR* b) { return swprintf(b, u"%u", 4294967295u); }},
    PrintCase{u"ff BEEF 0xff 0XAB 0", [](WCHAR* b) { return swprintf(b, u"%x %X %#x %#X %#x", 255, 0xBEEF, 255, 0xAB, 0); }},
    PrintCase{u"0000001F", [](WCHAR* b) { return swprintf(b, u"%08X", 0x1F); }},
    PrintCase{u"10 010", [](WCHAR* b) { return swprintf(b, u"%o %#o", 8, 8); }},
    PrintCase{u"-2147483647 3000000000 deadbeef",
              [](WCHAR* b) { return swprintf(b, u"%ld %lu %lx", LONG{-2147483647}, DWORD{3000000000u}, DWORD{0xDEADBEEF}); }},
    PrintCase{u"-9000000000 18446744073709551615",
              [](WCHAR* b) { return swprintf(b, u"%I64d %llu", -9000000000LL, 18446744073709551615ULL); }},
    PrintCase{u"4464", [](WCHAR* b) { return swprintf(b, u"%hd", 70000); }},
    PrintCase{u"  3.1|+2.50|1.234568e+004|1E-010|0.0001",
              [](WCHAR* b) { return swprintf(b, u"%5.1f|%+.2f|%e|%G|%g", 3.14159, 2.5, 12345.678, 1e-10, 0.0001); }},
    PrintCase{u"-001.5", [](WCHAR* b) { return swprintf(b, u"%06.1f", -1.5); }},
    PrintCase{u"a=1, b=x (ok)", [](WCHAR* b) { return swprintf(b, u"a=%d, b=%s (%hs)", 1, u"x", "ok"); }}));

// The library of the device's era, where a later one differs.
INSTANTIATE_TEST_SUITE_P(OlderLibrary, SwprintfTest, testing::Values(
    // An exponent has at least three digits, in every floating form.
    PrintCase{u"1.000000e+008|1.000000E-008|5e+100|1.000000e-300|0.000e+000",
              [](WCHAR* b) { return swprintf(b, u"%e|%E|%.0e|%e|%.3e", 1e8, 1e-8, 5e100, 1e-300, 0.0); }},
    PrintCase{u"1e+008|1.5E-010|1e+100|1e-300|1.00000e-005|2.e+000",
              [](WCHAR* b) { return swprintf(b, u"%g|%G|%.3g|%g|%#g|%#.0e", 1e8, 1.5e-10, 1e100, 1e-300, 1e-5, 2.0); }},
    PrintCase{u"[   1.00e+005][1.00E+005   ][-001.00e+005]",
              [](WCHAR* b) { return swprintf(b, u"[%12.2e][%-12.2E][%012.2e]", 1e5, 1e5, -1e5); }},
    // An unknown conversion prints its character alone, without flags or width; its * still
    // takes an argument.
    PrintCase{u"[b][b][k][y][y]|9 y 5",
              [](WCHAR* b) { return swprintf(b, u"[%b][%3b][%-3k][%ly][%*y]|%d %y %d", 4, 9, 5); }},
    // A conversion cut off by the end prints nothing.
    PrintCase{u"a|", [](WCHAR* b) { return swprintf(b, u"a|%"); }},
    PrintCase{u"a|", [](WCHAR* b) { return swprintf(b, u"a|%-5l"); }},
    // F and N are sizes, taken and ignored anywhere among the others; %F is no conversion.
    PrintCase{u"far|near|5|ff|2.5|7   |4464",
              [](WCHAR* b) { return swprintf(b, u"%Fs|%Ns|%Fd|%Nx|%.1Ff|%-4Nd|%hFd", u"far", u"near", 5, 255, 2.5, 7, 70000); }},
    PrintCase{u"[]", [](WCHAR* b) { return swprintf(b, u"[%F]", 1.5); }}));
// clang-format on

TEST(SwprintfCountTest, StoresTheCharactersFormattedSoFar) {
    WCHAR buffer[32];
    int counts[2] = {-1, -1};
    EXPECT_EQ(swprintf(buffer, u"abc%n|%s%n", &counts[0], u"de", &counts[1]), 6);
    EXPECT_EQ(std::u16string(buffer), u"abc|de");
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 6);

    // With h the count is a short, and nothing past it is written.
    short halves[2] = {-1, -1};
    EXPECT_EQ(swprintf(buffer, u"%d%hn", 1234, &halves[0]), 4);
    EXPECT_EQ(halves[0], 4);
    EXPECT_EQ(halves[1], -1);
}

TEST(SwprintfPointerTest, IsUpperCaseHexOfFullWidth) {
    WCHAR buffer[64];
    swprintf(buffer, u"%p", reinterpret_cast<void*>(std::uintptr_t{0x1234ABCD}));
    EXPECT_EQ(std::u16string(buffer), std::u16string(2 * sizeof(void*) - 8, u'0') + u"1234ABCD");
}

// Failures below reach the handler, which returns; what a default handler does is in
// parameter_validation_test.cpp.
using SwprintfSTest = ReturningHandler;

TEST_F(SwprintfSTest, FitsExactlyWithItsTerminator) {
    WCHAR buffer[6];
    EXPECT_EQ(swprintf_s(buffer, 6, u"%s%d", u"abc", 12), 5);
    EXPECT_EQ(std::u16string(buffer), u"abc12");
}

TEST_F(SwprintfSTest, TooLongLeavesEmptyBufferAndReturnsMinusOne) {
    WCHAR buffer[8] = u"xxxxxxx";
    EXPECT_EQ(swprintf_s(buffer, 5, u"%s%d", u"abc", 12), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[5], u'x');
    EXPECT_EQ(calls, 1);
}

TEST_F(SwprintfSTest, ArrayFormTakesTheArraysSize) {
    WCHAR buffer[4];
    EXPECT_EQ(swprintf_s(buffer, u"%d", 123), 3);
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(swprintf_s(buffer, u"%d", 1234), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(calls, 1);
}

// The checked forms take %n as the others do, and refuse an unknown conversion or one cut off:
// the buffer emptied, the handler called, -1.
TEST_F(SwprintfSTest, CountIsStoredWithoutTheHandler) {
    WCHAR buffer[8];
    int count = -1;
    EXPECT_EQ(swprintf_s(buffer, 8, u"ab%n|%d", &count, 3), 4);
    EXPECT_EQ(std::u16string(buffer), u"ab|3");
    EXPECT_EQ(count, 2);
    count = -1;
    EXPECT_EQ(_snwprintf_s(buffer, 8, _TRUNCATE, u"abcdefghij%n", &count), -1);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(calls, 0);
}

class SwprintfSMalformedTest : public ReturningHandler,
                               public testing::WithParamInterface<const char16_t*> {};

TEST_P(SwprintfSMalformedTest, IsAnInvalidParameter) {
    WCHAR buffer[8] = u"old";
    EXPECT_EQ(swprintf_s(buffer, 8, GetParam(), 5), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(calls, 1);
    std::u16string(u"old").copy(buffer, 4);
    EXPECT_EQ(_snwprintf_s(buffer, 8, _TRUNCATE, GetParam(), 5), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, SwprintfSMalformedTest,
                         testing::Values(u"[%b]", u"%d%3k", u"%F", u"ab%", u"%d %-5"));

TEST_F(SwprintfSTest, NullArgumentsAreInvalid) {
    WCHAR buffer[4] = u"old";
    EXPECT_EQ(swprintf_s(buffer, 4, nullptr), -1);
    EXPECT_EQ(swprintf_s(nullptr, 4, u"a"), -1);
    EXPECT_EQ(swprintf_s(buffer, 0, u"a"), -1);
    EXPECT_EQ(std::u16string(buffer), u"old");
    EXPECT_EQ(calls, 3);
}

// _snwprintf_s into a buffer of 8, every unit '#' at first, of "hello".
struct CountedCase {
    const char* name;
    size_t size;
    size_t max_count;
    int result;
    std::u16string buffer;  // the whole buffer afterwards
    int calls;              // of the invalid-parameter handler
};

void PrintTo(const CountedCase& row, std::ostream* out) {
    *out << row.name;
}

class SnwprintfSTest : public ReturningHandler, public testing::WithParamInterface<CountedCase> {};

TEST_P(SnwprintfSTest, CutsAsAskedAndFailsOnlyWhenNoCutWasAskedFor) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(_snwprintf_s(buffer, GetParam().size, GetParam().max_count, u"%s", u"hello"),
              GetParam().result);
    EXPECT_EQ(std::u16string(buffer, 8), GetParam().buffer);
    EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SnwprintfSTest,
    testing::Values(
        CountedCase{"truncate_fits", 8, _TRUNCATE, 5, std::u16string(u"hello\0##", 8), 0},
        CountedCase{"truncate_cuts_to_the_buffer", 4, _TRUNCATE, -1,
                    std::u16string(u"hel\0####", 8), 0},
        CountedCase{"count_below_the_text_cuts", 8, 3, -1, std::u16string(u"hel\0####", 8), 0},
        CountedCase{"count_of_the_text", 8, 5, 5, std::u16string(u"hello\0##", 8), 0},
        CountedCase{"count_zero_empties", 8, 0, -1, std::u16string(u"\0#######", 8), 0},
        CountedCase{"fits_a_larger_count", 6, 6, 5, std::u16string(u"hello\0##", 8), 0},
        CountedCase{"no_room_for_the_terminator", 5, 5, -1, std::u16string(u"\0#######", 8), 1},
        CountedCase{"buffer_smaller_than_count", 4, 8, -1, std::u16string(u"\0#######", 8), 1},
        CountedCase{"no_buffer_size", 0, 0, -1, u"########", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwprintfSTest, SnwprintfSArrayFormAndNothingToWrite) {
    WCHAR buffer[4];
    EXPECT_EQ(_snwprintf_s(buffer, _TRUNCATE, u"%d", 12345), -1);
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(_snwprintf_s(nullptr, 0, 0, u"%d", 1), 0);
    EXPECT_EQ(calls, 0);
}

struct TruncationCase {
    size_t count;
    int result;
    std::u16string buffer;  // the whole buffer afterwards, initially all '#'
};

void PrintTo(const TruncationCase& row, std::ostream* out) {
    *out << "count " << row.count;
}

class SnwprintfTest : public testing::TestWithParam<TruncationCase> {};

TEST_P(SnwprintfTest, CutsAtCountAndTerminatesOnlyWhenThereIsRoom) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(_snwprintf(buffer, GetParam().count, u"%s", u"hello"), GetParam().result);
    EXPECT_EQ(std::u16string(buffer, 8), GetParam().buffer);
}

INSTANTIATE_TEST_SUITE_P(Counts, SnwprintfTest,
                         testing::Values(TruncationCase{8, 5, std::u16string(u"hello\0##", 8)},
                                         TruncationCase{6, 5, std::u16string(u"hello\0##", 8)},
                                         TruncationCase{5, 5, u"hello###"},
                                         TruncationCase{3, -1, u"hel#####"},
                                         TruncationCase{0, -1, u"########"}));

TEST(VswprintfTest, PassesItsArgumentListThrough) {
    auto print = [](WCHAR* buffer, const WCHAR* format, ...) {
        va_list args;
        va_start(args, format);
        const int written = _vsnwprintf(buffer, 16, format, args);
        va_end(args);
        return written;
    };
    WCHAR buffer[16];
    EXPECT_EQ(print(buffer, u"%s-%d", u"run", 1), 5);
    EXPECT_EQ(std::u16string(buffer), u"run-1");
}

}  // namespace
