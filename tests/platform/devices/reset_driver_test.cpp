#include "platform/devices/reset_driver.h"

#include "platform/memory/address_space.h"
#include "platform/power/power.h"
#include "platform/trace/trace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using platform::win32_error;
using platform::devices::Error;
using platform::devices::IoControlRequest;
using platform::devices::OpenContext;
using platform::devices::ResetDriver;
using platform::devices::ResetDriverSettings;
using platform::memory::AddressSpace;
using platform::memory::page_size;
using platform::power::Power;
using platform::power::ResetSource;
using platform::trace::Event;
using platform::trace::Trace;

class ResetDriverTest : public testing::Test {
protected:
    void make_driver(const ResetDriverSettings& settings = {}) {
        driver = std::make_unique<ResetDriver>(settings, space, power);
        context = driver->open(GENERIC_READ | GENERIC_WRITE, 0).value_or(0);
    }

    Error set_up(std::uintptr_t value, OpenContext on) {
        return driver->io_control(
            on, {ResetDriver::setup_code, reinterpret_cast<LPVOID>(value), 0, nullptr, 0, nullptr});
    }
    Error set_up(std::uintptr_t value = ResetDriver::setup_value) { return set_up(value, context); }

    Error map(void* base, OpenContext on) {
        return driver->io_control(on, {ResetDriver::map_code, base, 4, nullptr, 0, nullptr});
    }
    Error map(void* base) { return map(base, context); }

    void* reserve(SIZE_T size = 4) {
        return space.allocate(nullptr, size, MEM_RESERVE, PAGE_NOACCESS).value();
    }

    Trace trace;
    AddressSpace space;
    Power power{trace, space};
    std::unique_ptr<ResetDriver> driver;
    OpenContext context = 0;
};

struct SetupCase {
    std::uintptr_t value;
    bool accepted;
};

class SetupValues : public ResetDriverTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(SetupValues, OnlyTheBoardsValueSetsTheDriverUp) {
    make_driver();
    const Error setup = set_up(GetParam().value);
    EXPECT_EQ(setup == Error::none, GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(win32_error(setup), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // Mapping works only after an accepted setup.
    EXPECT_EQ(map(reserve()) == Error::none, GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(ResetDriver, SetupValues,
                         testing::Values(SetupCase{0x00E01020, true}, SetupCase{0, false},
                                         SetupCase{0x00E01021, false},
                                         SetupCase{0x00E0102000, false}, SetupCase{0x1020, false},
                                         SetupCase{UINTPTR_MAX, false}));

TEST_F(ResetDriverTest, RefusedSetupKeepsTheDriverDown) {
    make_driver({.present = true, .refuse_setup = true, .refuse_map = false});
    EXPECT_NE(set_up(), Error::none);
    void* base = reserve();
    EXPECT_NE(map(base), Error::none);
    EXPECT_FALSE(space.is_readable(base, 4));
}

TEST_F(ResetDriverTest, RefusedMapLeavesTheRegionReserved) {
    make_driver({.present = true, .refuse_setup = false, .refuse_map = true});
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    EXPECT_NE(map(base), Error::none);
    EXPECT_FALSE(space.is_readable(base, 4));
}

TEST_F(ResetDriverTest, MapBeforeSetupFails) {
    make_driver();
    void* base = reserve();
    EXPECT_NE(map(base), Error::none);
    EXPECT_FALSE(space.is_readable(base, 4));
    EXPECT_EQ(set_up(), Error::none);
    EXPECT_EQ(map(base), Error::none);
}

TEST_F(ResetDriverTest, MapNeedsTheBaseOfALiveReservation) {
    make_driver();
    ASSERT_EQ(set_up(), Error::none);
    std::uint32_t on_the_stack = 0;
    auto* two_pages = static_cast<std::byte*>(reserve(2 * page_size()));
    void* released = reserve();
    ASSERT_EQ(space.free(released, 0, MEM_RELEASE), platform::memory::Error::none);

    for (void* address :
         {static_cast<void*>(&on_the_stack), static_cast<void*>(two_pages + page_size()),
          static_cast<void*>(two_pages + 4), released, static_cast<void*>(nullptr)}) {
        EXPECT_EQ(win32_error(map(address)), static_cast<DWORD>(ERROR_INVALID_PARAMETER))
            << address;
    }
    EXPECT_FALSE(space.is_readable(two_pages, 1));
    EXPECT_FALSE(power.poll());
}

TEST_F(ResetDriverTest, WritingOneToTheMappedWordResetsThePanelOnce) {
    make_driver();
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    ASSERT_EQ(map(base), Error::none);
    auto* word = static_cast<volatile std::uint32_t*>(base);
    EXPECT_EQ(*word, 0u);
    EXPECT_FALSE(power.poll());

    *word = 1;
    EXPECT_TRUE(power.poll());
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::reset_driver);
    EXPECT_EQ(trace.events_named("reset"),
              (std::vector<Event>{{{"event", "reset"}, {"by", "reset_driver"}}}));
}

class OtherWords : public ResetDriverTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(OtherWords, DoNotReset) {
    make_driver();
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    ASSERT_EQ(map(base), Error::none);
    *static_cast<volatile std::uint32_t*>(base) = GetParam();
    EXPECT_FALSE(power.poll());
    EXPECT_FALSE(power.reset().has_value());
    EXPECT_TRUE(trace.events_named("reset").empty());
}

INSTANTIATE_TEST_SUITE_P(ResetDriver, OtherWords,
                         testing::Values(0u, 2u, 0x100u, 0x01000000u, 0xFFFFFFFFu));

TEST_F(ResetDriverTest, TwoOpeningsShareTheSetup) {
    make_driver();
    const OpenContext second = driver->open(GENERIC_READ | GENERIC_WRITE, 0).value_or(0);
    EXPECT_NE(second, context);
    EXPECT_EQ(driver->open_count(), 2u);
    ASSERT_EQ(set_up(ResetDriver::setup_value, second), Error::none);
    void* base = reserve();
    ASSERT_EQ(map(base, context), Error::none);
    *static_cast<volatile std::uint32_t*>(base) = 1;
    EXPECT_TRUE(power.poll());
}

// A board driver may undo its mapping when the handle it came through closes.
TEST_F(ResetDriverTest, ClosingTheOpeningThatMappedTheWordUnmapsItAlone) {
    make_driver();
    const OpenContext other = driver->open(GENERIC_READ | GENERIC_WRITE, 0).value_or(0);
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    void* other_base = reserve();
    ASSERT_EQ(map(base), Error::none);
    ASSERT_EQ(map(other_base, other), Error::none);

    driver->close(context);

    EXPECT_FALSE(space.is_readable(base, 4));
    EXPECT_TRUE(space.is_reservation_base(base));
    EXPECT_TRUE(space.is_readable(other_base, 4));
    EXPECT_FALSE(power.poll());
}

TEST_F(ResetDriverTest, AOneWrittenBeforeTheCloseHasResetThePanel) {
    make_driver();
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    ASSERT_EQ(map(base), Error::none);
    *static_cast<volatile std::uint32_t*>(base) = 1;

    driver->close(context);

    EXPECT_FALSE(space.is_readable(base, 4));
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::reset_driver);
}

TEST_F(ResetDriverTest, ABoardThatLeavesTheWordUnmappedStillSaysYes) {
    make_driver(
        {.present = true, .refuse_setup = false, .refuse_map = false, .leave_word_unmapped = true});
    ASSERT_EQ(set_up(), Error::none);
    void* base = reserve();
    EXPECT_EQ(map(base), Error::none);
    EXPECT_FALSE(space.is_readable(base, 4));
}

TEST_F(ResetDriverTest, OtherCodesAreInvalidParameters) {
    make_driver();
    ASSERT_EQ(set_up(), Error::none);
    for (DWORD code : {0u, 3u, 0x1100u}) {
        EXPECT_EQ(
            win32_error(driver->io_control(context, {code, reserve(), 4, nullptr, 0, nullptr})),
            static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

}  // namespace
