/*
 * Drives the power manager directly, with its own trace and address space, to check what makes a
 * panel restart. A reset can come from a set_system_power_state request or from a watched word
 * that holds one; neither takes effect until poll looks, and the first source poll finds is kept.
 * The later tests cover which words may still be read: a freed one, one let go by its driver and
 * one in pages without access.
 */
#include "platform/power/power.h"

#include "platform/memory/address_space.h"
#include "platform/trace/trace.h"

#include <pm.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using platform::memory::AddressSpace;
using platform::power::Power;
using platform::power::ResetSource;
using platform::trace::Event;
using platform::trace::Trace;

class PowerTest : public testing::Test {
protected:
    // A word of a region made writable, as the reset driver hands it to the power manager.
    volatile std::uint32_t* watched_word() {
        void* base = space.allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value();
        EXPECT_TRUE(space.make_writable(base));
        auto* word = static_cast<volatile std::uint32_t*>(base);
        power.watch_reset_word(word);
        return word;
    }

    // Declared before power, which is built from both: members are constructed in this order and
    // destroyed in reverse.
    Trace trace;
    AddressSpace space;
    Power power{trace, space};
};

TEST_F(PowerTest, ForcedResetRestartsThePanelAtTheNextPoll) {
    EXPECT_EQ(power.set_system_power_state(nullptr, POWER_STATE_RESET, POWER_FORCE),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The request is accepted and traced at once, but no reset exists before the poll.
    EXPECT_FALSE(power.reset().has_value());
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "power_state"},
                                                   {"state", nullptr},
                                                   {"flags", 8388608},
                                                   {"options", 4096}}}));

    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::power_manager);
    // A second poll still reports the reset but adds no second event.
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(trace.events_named("reset"),
              (std::vector<Event>{{{"event", "reset"}, {"by", "power_manager"}}}));
}

TEST_F(PowerTest, NothingRequestedNoReset) {
    watched_word();
    EXPECT_FALSE(power.poll());
    EXPECT_FALSE(power.poll());
    EXPECT_FALSE(power.reset().has_value());
    EXPECT_TRUE(trace.events().empty());
}

struct StateCase {
    const char* name;
    const char16_t* state;
    DWORD flags;
    DWORD options;
    DWORD result;
    bool resets;
};

class PowerStates : public PowerTest, public testing::WithParamInterface<StateCase> {};

TEST_P(PowerStates, AreRecordedAndOnlyResetsRestart) {
    const StateCase& request = GetParam();
    EXPECT_EQ(power.set_system_power_state(request.state, request.flags, request.options),
              request.result);
    EXPECT_EQ(power.poll(), request.resets);
    EXPECT_EQ(power.reset(),
              request.resets ? std::optional(ResetSource::power_manager) : std::nullopt);
    const auto recorded = trace.events_named("power_state");
    // Refused requests are recorded as well, so each case expects one event.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]["state"], platform::trace::text_value(request.state));
    EXPECT_EQ(recorded[0]["flags"], request.flags);
    EXPECT_EQ(recorded[0]["options"], request.options);
}

// A null name leaves the choice to the flags; a name overrides them, so "on" with
// POWER_STATE_RESET does not reset. An empty name is refused and not treated like null. One
// unknown bit spoils the flags: POWER_STATE_RESET with 0x4 is refused and nothing restarts.
INSTANTIATE_TEST_SUITE_P(
    Power, PowerStates,
    testing::Values(
        StateCase{"reset_unforced", nullptr, POWER_STATE_RESET, 0, ERROR_SUCCESS, true},
        StateCase{"on", nullptr, POWER_STATE_ON, 0, ERROR_SUCCESS, false},
        StateCase{"suspend_forced", nullptr, POWER_STATE_SUSPEND, POWER_FORCE, ERROR_SUCCESS,
                  false},
        StateCase{"idle", nullptr, POWER_STATE_IDLE, 0, ERROR_SUCCESS, false},
        StateCase{"no_state", nullptr, 0, POWER_FORCE, ERROR_INVALID_PARAMETER, false},
        StateCase{"unknown_flag", nullptr, 0x00000004, 0, ERROR_INVALID_PARAMETER, false},
        StateCase{"reset_with_unknown_flag", nullptr, POWER_STATE_RESET | 0x4, POWER_FORCE,
                  ERROR_INVALID_PARAMETER, false},
        StateCase{"named_reboot", u"Reboot", 0, 0, ERROR_SUCCESS, true},
        StateCase{"named_on_ignores_flags", u"on", POWER_STATE_RESET, 0, ERROR_SUCCESS, false},
        StateCase{"named_suspend", u"SUSPEND", 0, 0, ERROR_SUCCESS, false},
        StateCase{"unknown_name", u"hibernate", POWER_STATE_RESET, 0, ERROR_INVALID_PARAMETER,
                  false},
        StateCase{"empty_name", u"", 0, 0, ERROR_INVALID_PARAMETER, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerTest, WatchedWordHoldingOneResets) {
    volatile std::uint32_t* word = watched_word();
    *word = 1;
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::reset_driver);
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "reset"}, {"by", "reset_driver"}}}));
}

TEST_F(PowerTest, AnyWatchedWordCounts) {
    // This word stays zero, so the reset has to come from the second one: polling goes on past a
    // word without a request.
    watched_word();
    volatile std::uint32_t* second = watched_word();
    EXPECT_FALSE(power.poll());
    *second = 1;
    EXPECT_TRUE(power.poll());
}

TEST_F(PowerTest, FirstResetWinsAndIsRecordedOnce) {
    volatile std::uint32_t* word = watched_word();
    *word = 1;
    ASSERT_TRUE(power.poll());
    EXPECT_EQ(power.set_system_power_state(nullptr, POWER_STATE_RESET, POWER_FORCE),
              static_cast<DWORD>(ERROR_SUCCESS));
    *word = 0;
    // The reset is kept by power and not reread from the word, which is zero again by now.
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::reset_driver);
    EXPECT_EQ(trace.events_named("reset").size(), 1u);
    EXPECT_EQ(trace.events_named("power_state").size(), 1u);
}

TEST_F(PowerTest, PowerManagerRequestGoesBeforeAWordSeenAtTheSamePoll) {
    *watched_word() = 1;
    // The word was set first, yet the request wins: the order is fixed inside poll and does not
    // follow time.
    power.set_system_power_state(nullptr, POWER_STATE_RESET, POWER_FORCE);
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::power_manager);
    EXPECT_EQ(trace.events_named("reset"),
              (std::vector<Event>{{{"event", "reset"}, {"by", "power_manager"}}}));
}

TEST_F(PowerTest, ReleasedWordIsNoLongerRead) {
    volatile std::uint32_t* word = watched_word();
    *word = 1;
    // MEM_RELEASE takes a size of 0 and gives up the whole region. The word is still registered
    // with power, so poll has to find out that its memory is gone without touching it.
    ASSERT_EQ(space.free(const_cast<std::uint32_t*>(word), 0, MEM_RELEASE),
              platform::memory::Error::none);
    EXPECT_FALSE(power.poll());
}

// The driver lets go of its words: what was written to one before still counts, and nothing
// written to it afterwards does.
TEST_F(PowerTest, WordLetGoByItsDriverCountsWhatItHeldThen) {
    volatile std::uint32_t* unwritten = watched_word();
    // The word holds zero at this moment, so letting go leaves no request behind.
    power.release_reset_word(unwritten);
    *unwritten = 1;
    EXPECT_FALSE(power.poll());

    volatile std::uint32_t* written = watched_word();
    *written = 1;
    // The one is noticed here, before the zero overwrites it, and the following poll reports it.
    power.release_reset_word(written);
    *written = 0;
    EXPECT_TRUE(power.poll());
    EXPECT_EQ(power.reset(), ResetSource::reset_driver);
}

TEST_F(PowerTest, WordInPagesWithoutAccessIsNotRead) {
    // Reserved but never made writable, so reading it could fault; poll must pass over it.
    auto* word = static_cast<volatile std::uint32_t*>(
        space.allocate(nullptr, 4, MEM_RESERVE, PAGE_NOACCESS).value());
    power.watch_reset_word(word);
    EXPECT_FALSE(power.poll());
}

}  // namespace
