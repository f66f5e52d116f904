// The virtual memory calls report a refusal through the last error and leave it alone otherwise.
#include <windows.h>

#include "support/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PanelTest;

TEST(VirtualMemory, RefusalsSetTheLastError) {
    PanelTest test;
    // The code is cleared first, so the value read afterwards comes from the refused call and not
    // from something earlier.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_RESERVE, PAGE_NOACCESS), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    int local = 0;
    SetLastError(ERROR_SUCCESS);
    // A stack variable was never handed out by VirtualAlloc, so there is no region to release at
    // its address.
    EXPECT_EQ(VirtualFree(&local, 0, MEM_RELEASE), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(VirtualMemory, SuccessLeavesTheLastErrorAlone) {
    PanelTest test;
    // An unrelated code is planted instead of zero, so a successful call that resets the last
    // error is caught too.
    SetLastError(ERROR_FILE_NOT_FOUND);
    void* base = VirtualAlloc(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(VirtualAlloc(base, 4, MEM_COMMIT, PAGE_READWRITE), base);
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
