// Touches of the panel's memory that the program may not make end it where they are made.
#include <windows.h>

#include "platform/memory/address_space.h"
#include "support/faults.h"
#include "support/panel_fixture.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

using platform::FaultKind;
using platform::memory::page_size;
using testing_support::fault_of;

// Writes an address as the fault's detail does: 0x and lower-case hex digits without leading
// zeros. The volatile parameter takes the words touched below as well as plain pointers.
std::string hex(const volatile void* address) {
    std::ostringstream text;
    text << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(address);
    return text.str();
}

// One touch that must be refused: how the region is allocated, which word of it is touched and
// how, and the end of the message expected.
struct TouchCase {
    const char* name;
    DWORD type;
    DWORD protect;
    std::size_t offset;  // of the word touched, from the region's base
    bool write;
    const char* detail;  // after the word's and the base's addresses
};

void PrintTo(const TouchCase& row, std::ostream* out) {
    *out << row.name;
}

class RefusedTouchTest : public testing::TestWithParam<TouchCase> {
protected:
    // As a member it is built before the test body runs and outlives the region allocated there.
    testing_support::PanelTest panel;
};

TEST_P(RefusedTouchTest, IsAnAccessViolationNamingTheRegion) {
    const TouchCase& c = GetParam();
    auto* base = static_cast<std::byte*>(VirtualAlloc(NULL, 2 * page_size(), c.type, c.protect));
    ASSERT_NE(base, nullptr);
    auto* word = reinterpret_cast<volatile DWORD*>(base + c.offset);

    const auto fault = fault_of([&] {
        if (c.write) {
            *word = 1;
        } else {
            // A read through a pointer to volatile has to be carried out even though its value is
            // dropped; a plain read could be optimised away and would then raise no fault.
            static_cast<void>(*word);
        }
    });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::access_violation);
    // "write to" is expected just for a write to a read-only page, where a read would have been
    // allowed. A page without access refuses both, so its message says "access to" even when the
    // touch was a write.
    EXPECT_EQ(fault->detail, (c.write && c.protect == PAGE_READONLY ? "write to " : "access to ") +
                                 hex(word) + " in the region reserved at " + hex(base) + c.detail);
    // The fault leaves the region in place, so it can still be released by its base.
    EXPECT_EQ(VirtualFree(base, 0, MEM_RELEASE), TRUE);
}

// In second_page the word lies 4 bytes into the second page, and the message must still name the
// base of the whole region.
INSTANTIATE_TEST_SUITE_P(
    Regions, RefusedTouchTest,
    testing::Values(TouchCase{"write_to_a_reservation", MEM_RESERVE, PAGE_NOACCESS, 0, true,
                              ", whose page has no access"},
                    TouchCase{"read_of_a_reservation", MEM_RESERVE, PAGE_NOACCESS, 8, false,
                              ", whose page has no access"},
                    TouchCase{"second_page", MEM_RESERVE, PAGE_NOACCESS, page_size() + 4, true,
                              ", whose page has no access"},
                    TouchCase{"committed_without_access", MEM_COMMIT, PAGE_NOACCESS, 0, false,
                              ", whose page has no access"},
                    TouchCase{"write_to_a_read_only_page", MEM_COMMIT, PAGE_READONLY, 0, true,
                              ", whose page is read-only"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessFault, CommittedPagesAreTouchedFreelyAndAFaultMayFollowAFault) {
    testing_support::PanelTest panel;
    auto* word =
        static_cast<volatile DWORD*>(VirtualAlloc(NULL, sizeof(DWORD), MEM_COMMIT, PAGE_READWRITE));
    auto* reserved =
        static_cast<volatile DWORD*>(VirtualAlloc(NULL, sizeof(DWORD), MEM_RESERVE, PAGE_NOACCESS));

    // A touch that is allowed gives no fault, and the value read back shows that the write was
    // made.
    EXPECT_FALSE(fault_of([word] { *word = 7; }));
    EXPECT_EQ(*word, 7u);
    EXPECT_TRUE(fault_of([reserved] { *reserved = 1; }));
    // The second touch shows that catching one fault leaves the handling ready for the next.
    EXPECT_TRUE(fault_of([reserved] { *reserved = 2; }));
}

// Memory that is none of the panel's is the host's own business: its fault stays a crash.
TEST(AccessFaultDeathTest, ATouchOutsideThePanelsMemoryIsTheHostsFault) {
    testing_support::PanelTest panel;
    // Mapped straight from the host and not through VirtualAlloc, with PROT_NONE so that the write
    // below is certain to fault.
    void* host_page = mmap(nullptr, page_size(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(host_page, MAP_FAILED);
    // The write runs in a child process, so its crash does not end the test program. The empty
    // pattern accepts whatever the child prints.
    EXPECT_DEATH(*static_cast<volatile int*>(host_page) = 1, "");
    munmap(host_page, page_size());
}

}  // namespace
