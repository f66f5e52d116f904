// The local heap: fixed blocks, zeroed, whose end the panel knows while they live, so that a
// call reading a program's text from one stops where it ends.
#include <windows.h>

#include "platform/memory/known_buffers.h"
#include "platform/panel/panel.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace {

using testing_support::PanelTest;

platform::memory::KnownBuffers& known_buffers() {
    return platform::current_panel().known_buffers();
}

TEST(LocalHeap, ABlockIsKnownFromItsStartToItsEndUntilItIsFreed) {
    PanelTest test;
    auto* block = static_cast<unsigned char*>(LocalAlloc(LMEM_FIXED, 10));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
    EXPECT_EQ(known_buffers().bytes_from(block), std::optional<std::size_t>(10));
    EXPECT_EQ(known_buffers().bytes_from(block + 9), std::optional<std::size_t>(1));
    EXPECT_EQ(known_buffers().bytes_from(block + 10), std::nullopt);

    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(known_buffers().bytes_from(block), std::nullopt);
}

TEST(LocalHeap, BlocksSideBySideAreKnownApart) {
    PanelTest test;
    auto* first = static_cast<char*>(LocalAlloc(LPTR, 3));
    auto* second = static_cast<char*>(LocalAlloc(LPTR, 7));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(known_buffers().bytes_from(first + 1), std::optional<std::size_t>(2));
    EXPECT_EQ(known_buffers().bytes_from(second + 1), std::optional<std::size_t>(6));
    EXPECT_EQ(LocalFree(first), nullptr);
    EXPECT_EQ(known_buffers().bytes_from(second), std::optional<std::size_t>(7));
    EXPECT_EQ(LocalFree(second), nullptr);
}

struct Refused {
    const char* name;
    UINT flags;
};

class LocalAllocRefusal : public testing::TestWithParam<Refused> {};

// The device's local heap has fixed blocks alone.
TEST_P(LocalAllocRefusal, AMovableBlockIsRefused) {
    PanelTest test;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LocalAlloc(GetParam().flags, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

INSTANTIATE_TEST_SUITE_P(Flags, LocalAllocRefusal,
                         testing::Values(Refused{"moveable", 0x0002},
                                         Refused{"moveable_zeroed", 0x0042},
                                         Refused{"discardable", 0x0F00}),
                         [](const testing::TestParamInfo<Refused>& info) {
                             return std::string(info.param.name);
                         });

TEST(LocalHeap, FreeingWhatIsNoBlockFailsWithTheHandleBack) {
    PanelTest test;
    int local = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LocalFree(&local), &local);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    void* block = LocalAlloc(LMEM_FIXED, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalFree(block), block);  // freed already
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

}  // namespace
