#include "platform/devices/config_driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using platform::win32_error;
using platform::devices::ConfigDriver;
using platform::devices::ConfigDriverSettings;
using platform::devices::Error;
using platform::devices::IoControlRequest;
using platform::devices::OpenContext;

constexpr char16_t garbage = 0xA5A5;

ConfigDriverSettings settings_with(std::uint32_t start_mode, std::string identity) {
    ConfigDriverSettings settings;
    settings.start_mode = start_mode;
    settings.identity = std::move(identity);
    return settings;
}

OpenContext open(ConfigDriver& driver) {
    const std::optional<OpenContext> context = driver.open(GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_TRUE(context.has_value());
    return context.value_or(0);
}

Error ask_start_mode(ConfigDriver& driver, OpenContext context, DWORD* answer) {
    return driver.io_control(context,
                             {ConfigDriver::start_mode_code, nullptr, 0, nullptr, 0, answer});
}

// Asks for the identity the way the panel's program does: a buffer but a stated size of 0.
Error ask_identity(ConfigDriver& driver, OpenContext context, void* buffer, DWORD* returned) {
    return driver.io_control(context,
                             {ConfigDriver::identity_code, nullptr, 0, buffer, 0, returned});
}

class StartModes : public testing::TestWithParam<std::uint32_t> {};

TEST_P(StartModes, TravelThroughTheReturnedBytesPointer) {
    ConfigDriver driver(settings_with(GetParam(), "X"));
    const OpenContext context = open(driver);
    DWORD answer = 0xDEADBEEF;
    ASSERT_EQ(ask_start_mode(driver, context, &answer), Error::none);
    EXPECT_EQ(answer, GetParam());
}

INSTANTIATE_TEST_SUITE_P(ConfigDriver, StartModes,
                         testing::Values(0u, 1u, 2u, 0x00E01020u, 0xFFFFFFFFu));

struct IdentityCase {
    const char* name;
    std::string identity;
    std::u16string written;  // what lands at the start of the buffer, its zero included
};

class Identities : public testing::TestWithParam<IdentityCase> {};

TEST_P(Identities, AreWrittenAtTheStartOfTheBufferWhateverItsStatedSize) {
    ConfigDriver driver(settings_with(0, GetParam().identity));
    const OpenContext context = open(driver);
    std::array<char16_t, 64> buffer;
    buffer.fill(garbage);
    DWORD returned = 0xDEADBEEF;

    ASSERT_EQ(ask_identity(driver, context, buffer.data(), &returned), Error::none);
    const std::u16string& written = GetParam().written;
    EXPECT_EQ(std::u16string(buffer.data(), written.size()), written);
    for (std::size_t i = written.size(); i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], garbage) << "unit " << i << " was written";
    }
    EXPECT_EQ(returned, written.size() * sizeof(char16_t));
}

INSTANTIATE_TEST_SUITE_P(
    ConfigDriver, Identities,
    testing::Values(IdentityCase{"full_length", "6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F213",
                                 u"6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F213"},
                    IdentityCase{"longer_is_cut", "6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F213-EXTRA",
                                 u"6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F213"},
                    IdentityCase{"one_short", "6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F21",
                                 std::u16string(u"6F1C2A9E-4B7D-4E21-9A3C-58D0B7E4F21\0", 36)},
                    IdentityCase{"short", "ABC", std::u16string(u"ABC\0", 4)},
                    IdentityCase{"empty", "", std::u16string(1, u'\0')},
                    IdentityCase{"non_ascii",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 std::u16string(u"Gr\u00FC\u00DFe\0", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigDriver, IdentityNeedsNoAlignedBuffer) {
    ConfigDriver driver(settings_with(0, "AB"));
    const OpenContext context = open(driver);
    std::array<unsigned char, 16> bytes;
    bytes.fill(0xEE);
    ASSERT_EQ(ask_identity(driver, context, bytes.data() + 1, nullptr), Error::none);
    const std::array<unsigned char, 8> expected{0xEE, 'A', 0, 'B', 0, 0, 0, 0xEE};
    EXPECT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0);
}

struct RefusalCase {
    const char* name;
    bool refuse_start_mode;
    bool refuse_identity;
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AnswerFalseAndLeaveTheCarriersAlone) {
    ConfigDriverSettings settings = settings_with(7, "ABC");
    settings.refuse_start_mode = GetParam().refuse_start_mode;
    settings.refuse_identity = GetParam().refuse_identity;
    ConfigDriver driver(settings);
    const OpenContext context = open(driver);

    DWORD answer = 0xDEADBEEF;
    EXPECT_EQ(ask_start_mode(driver, context, &answer) != Error::none,
              GetParam().refuse_start_mode);
    EXPECT_EQ(answer, GetParam().refuse_start_mode ? 0xDEADBEEF : 7u);

    std::array<char16_t, 8> buffer;
    buffer.fill(garbage);
    EXPECT_EQ(ask_identity(driver, context, buffer.data(), nullptr) != Error::none,
              GetParam().refuse_identity);
    EXPECT_EQ(buffer[0], GetParam().refuse_identity ? garbage : u'A');
}

INSTANTIATE_TEST_SUITE_P(ConfigDriver, Refusals,
                         testing::Values(RefusalCase{"start_mode", true, false},
                                         RefusalCase{"identity", false, true},
                                         RefusalCase{"both", true, true},
                                         RefusalCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class OtherCodes : public testing::TestWithParam<DWORD> {};

TEST_P(OtherCodes, AreInvalidParameters) {
    ConfigDriver driver(settings_with(7, "ABC"));
    const OpenContext context = open(driver);
    DWORD returned = 0xDEADBEEF;
    std::array<char16_t, 8> buffer;
    buffer.fill(garbage);
    EXPECT_EQ(win32_error(driver.io_control(
                  context, {GetParam(), buffer.data(), 16, buffer.data(), 16, &returned})),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(returned, 0xDEADBEEF);
    EXPECT_EQ(buffer[0], garbage);
}

INSTANTIATE_TEST_SUITE_P(ConfigDriver, OtherCodes,
                         testing::Values(0u, 2u, 0x10FFu, 0x1101u, 0x00220000u, 0xFFFFFFFFu));

TEST(ConfigDriver, MissingCarriersAreRefused) {
    ConfigDriver driver(settings_with(7, "ABC"));
    const OpenContext context = open(driver);
    EXPECT_EQ(win32_error(ask_start_mode(driver, context, nullptr)),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DWORD returned = 0xDEADBEEF;
    EXPECT_EQ(win32_error(ask_identity(driver, context, nullptr, &returned)),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(returned, 0xDEADBEEF);
}

TEST(ConfigDriver, AnswersTwoOpeningsAtOnce) {
    ConfigDriver driver(settings_with(3, "ABC"));
    const OpenContext first = open(driver);
    const OpenContext second = open(driver);
    EXPECT_NE(first, second);
    EXPECT_EQ(driver.open_count(), 2u);

    DWORD answer = 0;
    EXPECT_EQ(ask_start_mode(driver, second, &answer), Error::none);
    EXPECT_EQ(answer, 3u);
    driver.close(second);
    EXPECT_EQ(driver.open_count(), 1u);

    std::array<char16_t, 4> buffer{};
    EXPECT_EQ(ask_identity(driver, first, buffer.data(), nullptr), Error::none);
    EXPECT_EQ(std::u16string(buffer.data()), u"ABC");

    EXPECT_EQ(win32_error(ask_start_mode(driver, second, &answer)),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
