#include "platform/memory/address_space.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using platform::win32_error;
using platform::memory::AddressSpace;
using platform::memory::Error;
using platform::memory::page_size;

// The permissions column of the host mapping that holds the address, "" when none does.
std::string host_permissions(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // A line begins like "1000-3000 rw-p": start, dash, end and permissions. The numbers are
        // hexadecimal without 0x, and reading the first one stops at the dash.
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string permissions;
        fields >> std::hex >> start >> dash >> end >> permissions;
        // The end address is the first one after the mapping, so it does not belong to it.
        if (wanted >= start && wanted < end) return permissions;
    }
    return "";
}

// mincore refuses ranges with unmapped pages, whatever their protection.
bool is_mapped(const void* address) {
    unsigned char resident = 0;
    // mincore wants an address at the start of a page, so the low bits are cleared: with pages of
    // 4096 bytes, 0x5123 becomes 0x5000. A length of 1 then covers that one page, for which one
    // result byte is enough.
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) &
                                         ~(static_cast<std::uintptr_t>(page_size()) - 1));
    if (mincore(page, 1, &resident) == 0) return true;
    // ENOMEM is the answer for an unmapped page. Another error would mean that the question was
    // wrong, and must not pass as "not mapped".
    EXPECT_EQ(errno, ENOMEM);
    return false;
}

// Offsets are added in bytes, which a void pointer does not allow.
std::byte* as_bytes(void* address) {
    return static_cast<std::byte*>(address);
}

// Follows one region from reserved to writable. The reservation already has its address and counts
// as a base, but nothing in it can be read until make_writable opens it.
TEST(AddressSpace, ReservationHasNoAccessUntilMadeWritable) {
    AddressSpace space;
    void* base = space.allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % page_size(), 0u);
    // No read, write or execute; the p marks a private mapping.
    EXPECT_EQ(host_permissions(base), "---p");
    EXPECT_TRUE(space.is_reservation_base(base));
    EXPECT_FALSE(space.is_readable(base, 4));

    ASSERT_TRUE(space.make_writable(base));
    EXPECT_EQ(host_permissions(base), "rw-p");
    EXPECT_TRUE(space.is_readable(base, 4));
    *static_cast<volatile std::uint32_t*>(base) = 0x12345678;
    EXPECT_EQ(*static_cast<volatile std::uint32_t*>(base), 0x12345678u);
}

TEST(AddressSpace, ReleaseUnmapsTheRegion) {
    AddressSpace space;
    void* base = space.allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value();
    ASSERT_NE(base, nullptr);
    // Makes sure that is_mapped can see the region, so that its answer after the release means
    // something.
    ASSERT_TRUE(is_mapped(base));

    EXPECT_EQ(space.free(base, 0, MEM_RELEASE), Error::none);
    EXPECT_FALSE(is_mapped(base));
    EXPECT_FALSE(space.is_reservation_base(base));
    // A released base is forgotten, so it cannot be made writable again.
    EXPECT_FALSE(space.make_writable(base));
}

TEST(AddressSpace, RegionsGoWithTheAddressSpace) {
    // Held by pointer so that the test can destroy it and still look at the addresses afterwards.
    auto space = std::make_unique<AddressSpace>();
    void* reserved = space->allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value();
    void* committed = space->allocate(nullptr, 4, MEM_COMMIT, PAGE_READWRITE).value();
    ASSERT_NE(reserved, nullptr);
    ASSERT_NE(committed, nullptr);
    space.reset();
    EXPECT_FALSE(is_mapped(reserved));
    EXPECT_FALSE(is_mapped(committed));
}

// One byte more than a page takes two pages, and the whole of the second is usable, up to the byte
// at 2 * page_size() - 1.
TEST(AddressSpace, SizeIsRoundedUpToWholePages) {
    AddressSpace space;
    void* base = space.allocate(nullptr, page_size() + 1, MEM_RESERVE, PAGE_NOACCESS).value();
    ASSERT_NE(base, nullptr);
    std::byte* last_page = as_bytes(base) + page_size();
    EXPECT_EQ(host_permissions(last_page), "---p");
    EXPECT_FALSE(space.is_readable(last_page + page_size() - 1, 1));

    ASSERT_TRUE(space.make_writable(base));
    last_page[page_size() - 1] = std::byte{0x5A};
    EXPECT_EQ(last_page[page_size() - 1], std::byte{0x5A});
    EXPECT_TRUE(space.is_readable(base, 2 * page_size()));
    // A range counts as readable only if all of it is, so one byte past the region is enough to
    // fail.
    EXPECT_FALSE(space.is_readable(base, 2 * page_size() + 1));
}

// An allocation type and protection, with the permissions that the host must then show.
struct AllocationCase {
    const char* name;
    DWORD type;
    DWORD protect;
    const char* permissions;
};

class AllocationKinds : public testing::TestWithParam<AllocationCase> {};

TEST_P(AllocationKinds, GiveTheHostProtection) {
    AddressSpace space;
    void* base = space.allocate(nullptr, 100, GetParam().type, GetParam().protect).value();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(host_permissions(base), GetParam().permissions);
    EXPECT_TRUE(space.is_reservation_base(base));
    // The first letter of the permissions is r exactly when the page can be read, so the table
    // needs no column of its own for this.
    EXPECT_EQ(space.is_readable(base, 100), GetParam().permissions[0] == 'r');
}

// A reservation without a commit has no access whatever protection is asked for, as
// reserve_read_write shows. MEM_COMMIT alone, without an address, makes a new region with a base
// of its own.
INSTANTIATE_TEST_SUITE_P(
    AddressSpace, AllocationKinds,
    testing::Values(
        AllocationCase{"reserve", MEM_RESERVE, PAGE_NOACCESS, "---p"},
        AllocationCase{"reserve_read_write", MEM_RESERVE, PAGE_READWRITE, "---p"},
        AllocationCase{"commit", MEM_COMMIT, PAGE_READWRITE, "rw-p"},
        AllocationCase{"reserve_commit", MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE, "rw-p"},
        AllocationCase{"reserve_commit_read_only", MEM_RESERVE | MEM_COMMIT, PAGE_READONLY, "r--p"},
        AllocationCase{"commit_no_access", MEM_COMMIT, PAGE_NOACCESS, "---p"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedAllocation {
    const char* name;
    SIZE_T size;
    DWORD type;
    DWORD protect;
};

class RefusedAllocations : public testing::TestWithParam<RefusedAllocation> {};

TEST_P(RefusedAllocations, FailWithInvalidParameter) {
    AddressSpace space;
    EXPECT_EQ(
        win32_error(
            space.allocate(nullptr, GetParam().size, GetParam().type, GetParam().protect).error()),
        static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The type must ask for a reservation or a commit, and adding MEM_RELEASE spoils an otherwise good
// one. SIZE_MAX cannot be rounded up to whole pages: with pages of 4096 bytes, adding 4095 wraps
// around to 4094.
INSTANTIATE_TEST_SUITE_P(
    AddressSpace, RefusedAllocations,
    testing::Values(RefusedAllocation{"zero_size", 0, MEM_RESERVE, PAGE_NOACCESS},
                    RefusedAllocation{"no_type", 4, 0, PAGE_NOACCESS},
                    RefusedAllocation{"release_as_type", 4, MEM_RELEASE, PAGE_NOACCESS},
                    RefusedAllocation{"reserve_and_release", 4, MEM_RESERVE | MEM_RELEASE,
                                      PAGE_NOACCESS},
                    RefusedAllocation{"unknown_protection", 4, MEM_RESERVE, 0x40},
                    RefusedAllocation{"no_protection", 4, MEM_RESERVE, 0},
                    RefusedAllocation{"huge", SIZE_MAX, MEM_RESERVE, PAGE_NOACCESS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressSpace, CommitsPagesInsideARegion) {
    AddressSpace space;
    std::byte* base =
        as_bytes(space.allocate(nullptr, 3 * page_size(), MEM_RESERVE, PAGE_NOACCESS).value());
    ASSERT_NE(base, nullptr);

    // The address is rounded down to its page and the length up, so 1 byte at offset page_size() +
    // 10 commits the whole second page and returns its start.
    void* committed =
        space.allocate(base + page_size() + 10, 1, MEM_COMMIT, PAGE_READWRITE).value();
    EXPECT_EQ(committed, base + page_size());
    EXPECT_EQ(host_permissions(base), "---p");
    EXPECT_EQ(host_permissions(base + page_size()), "rw-p");
    EXPECT_EQ(host_permissions(base + 2 * page_size()), "---p");
    EXPECT_TRUE(space.is_readable(base + page_size(), page_size()));
    // The pages on both sides are still just reserved, so a range that reaches into either is not
    // readable.
    EXPECT_FALSE(space.is_readable(base + page_size(), page_size() + 1));
    EXPECT_FALSE(space.is_readable(base, 4));
    // Only the start of the whole region is its base, not the start of a part committed later.
    EXPECT_FALSE(space.is_reservation_base(committed));
}

TEST(AddressSpace, CommitAcrossAPageBoundaryCommitsBothPages) {
    AddressSpace space;
    std::byte* base =
        as_bytes(space.allocate(nullptr, 3 * page_size(), MEM_RESERVE, PAGE_NOACCESS).value());
    ASSERT_NE(base, nullptr);
    // The 4 bytes run from page_size() - 2 to page_size() + 1, two on each side of the boundary.
    // Both pages are committed, and the start of the first one is returned.
    EXPECT_EQ(space.allocate(base + page_size() - 2, 4, MEM_COMMIT, PAGE_READWRITE).value(), base);
    EXPECT_TRUE(space.is_readable(base, 2 * page_size()));
    EXPECT_FALSE(space.is_readable(base + 2 * page_size(), 1));
}

TEST(AddressSpace, CommitOutsideEveryRegionFails) {
    AddressSpace space;
    std::byte* base =
        as_bytes(space.allocate(nullptr, page_size(), MEM_RESERVE, PAGE_NOACCESS).value());
    ASSERT_NE(base, nullptr);
    // A variable on the stack is mapped and writable, but lies in no region of this address space.
    int local = 0;
    EXPECT_EQ(win32_error(space.allocate(&local, 4, MEM_COMMIT, PAGE_READWRITE).error()),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Running past the end of the region is outside it too.
    EXPECT_FALSE(space.allocate(base, page_size() + 1, MEM_COMMIT, PAGE_READWRITE).ok());
    // The commit that ran past the end must not have opened the page that does lie inside.
    EXPECT_EQ(host_permissions(base), "---p");
    // Reserving at a chosen address is not offered, even inside a region.
    EXPECT_FALSE(space.allocate(base, 4, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE).ok());
}

// A call to free that must change nothing; offset is counted in bytes from the region's base.
struct RefusedFree {
    const char* name;
    std::size_t offset;
    SIZE_T size;
    DWORD type;
};

class RefusedFrees : public testing::TestWithParam<RefusedFree> {};

TEST_P(RefusedFrees, KeepTheRegion) {
    AddressSpace space;
    std::byte* base =
        as_bytes(space.allocate(nullptr, 2 * page_size(), MEM_RESERVE, PAGE_NOACCESS).value());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(win32_error(space.free(base + GetParam().offset, GetParam().size, GetParam().type)),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Both checks are needed: the region must still be on record and its pages must still be
    // mapped.
    EXPECT_TRUE(space.is_reservation_base(base));
    EXPECT_TRUE(is_mapped(base));
}

// A release takes exactly the base and a size of 0. The first two rows each break one of these,
// and the other two ask for something other than a release.
INSTANTIATE_TEST_SUITE_P(AddressSpace, RefusedFrees,
                         testing::Values(RefusedFree{"not_the_base", 1, 0, MEM_RELEASE},
                                         RefusedFree{"with_a_size", 0, 4, MEM_RELEASE},
                                         RefusedFree{"decommit", 0, 0, MEM_DECOMMIT},
                                         RefusedFree{"no_type", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddressSpace, ReleasingTwiceFails) {
    AddressSpace space;
    void* base = space.allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value();
    ASSERT_EQ(space.free(base, 0, MEM_RELEASE), Error::none);
    // The first release removed the record of the region, so the same base is now unknown.
    EXPECT_NE(space.free(base, 0, MEM_RELEASE), Error::none);
}

TEST(AddressSpace, MakeWritableNeedsTheBase) {
    AddressSpace space;
    std::byte* base =
        as_bytes(space.allocate(nullptr, 2 * page_size(), MEM_RESERVE, PAGE_NOACCESS).value());
    ASSERT_NE(base, nullptr);
    // The start of a later page is refused just like an address in the middle of one, and the last
    // check shows that the second page stayed closed.
    EXPECT_FALSE(space.make_writable(base + page_size()));
    EXPECT_FALSE(space.make_writable(base + 1));
    EXPECT_EQ(host_permissions(base + page_size()), "---p");
}

}  // namespace
