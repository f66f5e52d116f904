#include "support/panel_fixture.h"

#include "platform/clock/clock.h"

#include <shellapi.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

using testing_support::PanelTest;

TEST(PanelShell, ProgramThatAppearsOnTheCardDuringAPauseIsStarted) {
    PanelTest test;
    test.panel().clock().on_sleep([&](unsigned pause) {
        if (pause == 3) test.storage().add_file(u"\\SDCard\\setup.exe");
    });
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpFile = u"\\SDCard\\setup.exe";
    info.nShow = SW_SHOWNORMAL;

    unsigned pauses = 0;
    while (ShellExecuteEx(&info) == FALSE && pauses < 10) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        Sleep(500);
        ++pauses;
    }
    EXPECT_EQ(pauses, 3u);
    EXPECT_EQ(GetTickCount(), 1500u);
    const auto started = test.events("shell_execute");
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started.back()["ok"], true);
    EXPECT_EQ(started.back()["host_started"], false);
    EXPECT_EQ(test.events("sleep").size(), 3u);
}

TEST(PanelShell, BareNameIsLookedUpInTheWindowsFolder) {
    PanelTest test;
    test.storage().add_file(u"\\Windows\\explorer.exe");
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"explorer.exe";
    info.nShow = SW_SHOWNORMAL;
    EXPECT_EQ(ShellExecuteEx(&info), TRUE);
    EXPECT_EQ(info.hProcess, nullptr);
}

TEST(PanelShell, RefusalSetsTheLastErrorAndAStartLeavesItAlone) {
    PanelTest test;
    test.storage().add_file(u"\\Windows\\explorer.exe");
    SHELLEXECUTEINFO wrong_size{};
    wrong_size.cbSize = sizeof(wrong_size) - 4;
    wrong_size.lpFile = u"explorer.exe";
    for (SHELLEXECUTEINFO* info : {static_cast<SHELLEXECUTEINFO*>(nullptr), &wrong_size}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(ShellExecuteEx(info), FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }

    SHELLEXECUTEINFO started = wrong_size;
    started.cbSize = sizeof(started);
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShellExecuteEx(&started), TRUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
