// The checked routines under the default invalid-parameter handler, which ends the program.
#include <tchar.h>

#include "support/faults.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>

namespace {

using platform::Fault;
using platform::FaultKind;
using testing_support::fault_of;

struct InvalidCase {
    const char* name;
    void (*call)(WCHAR* buffer);  // a buffer of 8 units, each '#'
    const char* detail;
    bool emptied;  // the buffer's first unit is a terminator before the handler runs
};

void PrintTo(const InvalidCase& row, std::ostream* out) {
    *out << row.name;
}

class DefaultHandlerTest : public testing::TestWithParam<InvalidCase> {
protected:
    testing_support::PanelTest panel;
};

TEST_P(DefaultHandlerTest, EndsTheProgramAfterTheBufferIsEmptied) {
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');

    const std::optional<Fault> fault = fault_of([&buffer] { GetParam().call(buffer); });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::invalid_parameter);
    EXPECT_EQ(fault->detail, GetParam().detail);
    EXPECT_EQ(buffer[0] == u'\0', GetParam().emptied);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routines, DefaultHandlerTest, testing::Values(
    InvalidCase{"swprintf_s_too_small", [](WCHAR* b) { swprintf_s(b, 4, u"%s", u"long"); },
                "swprintf_s: buffer too small (ERANGE)", true},
    InvalidCase{"swprintf_s_no_format", [](WCHAR* b) { swprintf_s(b, 8, nullptr); },
                "swprintf_s: invalid argument (EINVAL)", false},
    InvalidCase{"swprintf_s_unknown_conversion", [](WCHAR* b) { swprintf_s(b, 8, u"[%b]"); },
                "swprintf_s: invalid argument (EINVAL)", true},
    InvalidCase{"snwprintf_s_cut_off_conversion", [](WCHAR* b) { _snwprintf_s(b, 8, 4, u"%-"); },
                "_snwprintf_s: invalid argument (EINVAL)", true},
    InvalidCase{"snwprintf_s_too_small", [](WCHAR* b) { _snwprintf_s(b, 4, 8, u"%s", u"long"); },
                "_snwprintf_s: buffer too small (ERANGE)", true},
    InvalidCase{"swprintf_no_format", [](WCHAR* b) { swprintf(b, nullptr); },
                "swprintf: invalid argument (EINVAL)", false},
    InvalidCase{"wcscpy_s_too_small", [](WCHAR* b) { wcscpy_s(b, 4, u"long"); },
                "wcscpy_s: buffer too small (ERANGE)", true},
    InvalidCase{"wcscpy_s_no_source", [](WCHAR* b) { wcscpy_s(b, 8, nullptr); },
                "wcscpy_s: invalid argument (EINVAL)", true},
    InvalidCase{"wcsncpy_s_too_small", [](WCHAR* b) { wcsncpy_s(b, 4, u"abcdef", 4); },
                "wcsncpy_s: buffer too small (ERANGE)", true},
    InvalidCase{"wcscat_s_too_small", [](WCHAR* b) { wcscpy_s(b, 8, u"abcde"); wcscat_s(b, 8, u"fgh"); },
                "wcscat_s: buffer too small (ERANGE)", true},
    InvalidCase{"memcpy_s_too_small", [](WCHAR* b) { memcpy_s(b, 4, "abcdefgh", 8); },
                "memcpy_s: buffer too small (ERANGE)", true},
    InvalidCase{"memmove_s_no_source", [](WCHAR* b) { memmove_s(b, 4, nullptr, 2); },
                "memmove_s: invalid argument (EINVAL)", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ParameterValidation, AHandlerSetStaysUntilTheDefaultIsRestored) {
    testing_support::PanelTest panel;
    const auto returning = [](const WCHAR*, const WCHAR*, const WCHAR*, unsigned, UINT_PTR) {};
    WCHAR buffer[2];

    EXPECT_EQ(_set_invalid_parameter_handler(returning), nullptr);
    EXPECT_EQ(wcscpy_s(buffer, 2, u"ab"), ERANGE);
    EXPECT_EQ(_set_invalid_parameter_handler(nullptr), returning);
    EXPECT_TRUE(fault_of([&buffer] { wcscpy_s(buffer, 2, u"ab"); }));
}

TEST(ParameterValidation, EachPanelStartsWithTheDefault) {
    {
        testing_support::PanelTest first;
        _set_invalid_parameter_handler(
            [](const WCHAR*, const WCHAR*, const WCHAR*, unsigned, UINT_PTR) {});
    }
    testing_support::PanelTest second;
    WCHAR buffer[2];
    EXPECT_TRUE(fault_of([&buffer] { wcscpy_s(buffer, 2, u"ab"); }));
}

}  // namespace
