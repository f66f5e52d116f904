#include "support/faults.h"
#include "support/panel_fixture.h"

#include "PanelIdentity.h"
#include "platform/kernel/handle_table.h"
#include "platform/storage/storage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using platform::trace::Event;
using testing_support::fault_of;
using testing_support::PanelTest;

HANDLE open_device(LPCWSTR name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

struct Presence {
    bool icf;
    bool htm;
};

class DriverPresence : public testing::TestWithParam<Presence> {};

TEST_P(DriverPresence, FollowsTheProfile) {
    platform::Profile profile = platform::default_profile();
    profile.icf.present = GetParam().icf;
    profile.htm.present = GetParam().htm;
    PanelTest test(profile);

    for (const auto& [name, present] :
         {std::pair{u"ICF1:", GetParam().icf}, std::pair{u"HTM1:", GetParam().htm}}) {
        SetLastError(ERROR_SUCCESS);
        HANDLE device = open_device(name);
        EXPECT_EQ(device != INVALID_HANDLE_VALUE, present);
        if (device == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        } else {
            EXPECT_EQ(CloseHandle(device), TRUE);
        }
    }
    EXPECT_EQ(test.events("open").size(), 2u);
    EXPECT_EQ(test.panel().handles().open_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PanelDevices, DriverPresence,
                         testing::Values(Presence{true, true}, Presence{true, false},
                                         Presence{false, true}, Presence{false, false}));

TEST(PanelDevices, ConfigDriverAnswersTwoOpeningsWithTheBuildsIdentity) {
    PanelTest test;
    HANDLE first = open_device(u"ICF1:");
    HANDLE second = open_device(u"icf1:");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_NE(first, second);

    DWORD start_mode = 0xDEADBEEF;
    EXPECT_EQ(DeviceIoControl(first, 1, nullptr, 0, nullptr, 0, &start_mode, nullptr), TRUE);
    EXPECT_EQ(start_mode, 0u);

    std::array<WCHAR, 40> identity;
    identity.fill(0xA5A5);
    DWORD returned = 0;
    EXPECT_EQ(DeviceIoControl(second, 0x1100, nullptr, 0, identity.data(), 0, &returned, nullptr),
              TRUE);
    const std::string expected = PANEL_EXPECTED_IDENTITY_NARROW;
    EXPECT_EQ(std::u16string(identity.data(), 36),
              std::u16string(expected.begin(), expected.end()));
    EXPECT_EQ(identity[36], 0xA5A5);

    EXPECT_EQ(CloseHandle(first), TRUE);
    EXPECT_EQ(DeviceIoControl(second, 1, nullptr, 0, nullptr, 0, &start_mode, nullptr), TRUE);
    EXPECT_EQ(CloseHandle(second), TRUE);
    EXPECT_EQ(test.events("ioctl"),
              (std::vector<Event>{
                  {{"event", "ioctl"}, {"device", "ICF1:"}, {"code", 1}, {"ok", true}},
                  {{"event", "ioctl"}, {"device", "ICF1:"}, {"code", 0x1100}, {"ok", true}},
                  {{"event", "ioctl"}, {"device", "ICF1:"}, {"code", 1}, {"ok", true}}}));
}

TEST(PanelDevices, ClosedHandleReachesNoDriver) {
    PanelTest test;
    HANDLE device = open_device(u"ICF1:");
    ASSERT_EQ(CloseHandle(device), TRUE);
    DWORD start_mode = 0xDEADBEEF;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &start_mode, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(start_mode, 0xDEADBEEF);
    EXPECT_EQ(test.events("ioctl").at(0)["device"], nullptr);
}

TEST(PanelDevices, ResetDriverWordRestartsThePanel) {
    PanelTest test;
    LPVOID word = VirtualAlloc(NULL, 4, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(word, nullptr);
    HANDLE device = open_device(u"HTM1:");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(DeviceIoControl(device, 1, reinterpret_cast<LPVOID>(std::uintptr_t{0x00E01020}), 0,
                              nullptr, 0, nullptr, nullptr),
              TRUE);
    EXPECT_EQ(DeviceIoControl(device, 2, word, 4, nullptr, 0, nullptr, nullptr), TRUE);
    EXPECT_FALSE(test.panel().poll_reset());

    *static_cast<volatile DWORD*>(word) = 1;
    EXPECT_TRUE(test.panel().poll_reset());
    EXPECT_TRUE(test.panel().poll_reset());
    EXPECT_EQ(test.events("reset"),
              (std::vector<Event>{{{"event", "reset"}, {"by", "reset_driver"}}}));
    EXPECT_EQ(CloseHandle(device), TRUE);
    EXPECT_EQ(VirtualFree(word, 0, MEM_RELEASE), TRUE);
}

// The driver undoes its mapping when the handle closes, so a write after that faults.
TEST(PanelDevices, ResetWordWrittenAfterItsHandleClosedIsAnAccessViolation) {
    PanelTest test;
    LPVOID word = VirtualAlloc(NULL, 4, MEM_RESERVE, PAGE_NOACCESS);
    HANDLE device = open_device(u"HTM1:");
    ASSERT_EQ(DeviceIoControl(device, 1, reinterpret_cast<LPVOID>(std::uintptr_t{0x00E01020}), 0,
                              nullptr, 0, nullptr, nullptr),
              TRUE);
    ASSERT_EQ(DeviceIoControl(device, 2, word, 4, nullptr, 0, nullptr, nullptr), TRUE);
    ASSERT_EQ(CloseHandle(device), TRUE);

    const auto fault = fault_of([word] { *static_cast<volatile DWORD*>(word) = 1; });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, platform::FaultKind::access_violation);
    EXPECT_FALSE(test.panel().poll_reset());
}

TEST(PanelDevices, ResetDriverOfAnotherPanelIsNotSetUp) {
    PanelTest first;
    HANDLE device = open_device(u"HTM1:");
    ASSERT_EQ(DeviceIoControl(device, 1, reinterpret_cast<LPVOID>(std::uintptr_t{0x00E01020}), 0,
                              nullptr, 0, nullptr, nullptr),
              TRUE);
    {
        PanelTest second;
        LPVOID word = VirtualAlloc(NULL, 4, MEM_RESERVE, PAGE_NOACCESS);
        HANDLE other = open_device(u"HTM1:");
        EXPECT_EQ(DeviceIoControl(other, 2, word, 4, nullptr, 0, nullptr, nullptr), FALSE);
    }
    // Nor is a region of another panel this panel's.
    LPVOID word = VirtualAlloc(NULL, 4, MEM_RESERVE, PAGE_NOACCESS);
    EXPECT_EQ(DeviceIoControl(device, 2, word, 4, nullptr, 0, nullptr, nullptr), TRUE);
}

TEST(PanelDevices, OtherNamesAreFilesOfTheStorage) {
    PanelTest test;
    test.storage().add_folder(u"\\Flash Disk");
    HANDLE file = CreateFileW(u"\\Flash Disk\\ICF1:log.txt", GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE named_like_a_file = CreateFileW(u"\\Flash Disk\\HTM1", GENERIC_WRITE, 0, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(named_like_a_file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(test.events("open").empty());

    DWORD start_mode = 0xDEADBEEF;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DeviceIoControl(named_like_a_file, 1, nullptr, 0, nullptr, 0, &start_mode, nullptr),
              FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(start_mode, 0xDEADBEEF);
    EXPECT_EQ(CloseHandle(named_like_a_file), TRUE);
    EXPECT_NE(test.panel().storage().attributes(u"\\Flash Disk\\HTM1"), INVALID_FILE_ATTRIBUTES);
}

TEST(PanelDevices, NoNameIsAnInvalidParameter) {
    PanelTest test;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
