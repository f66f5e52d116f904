#include "platform/clock/clock.h"

#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::clock::Clock;
using platform::clock::Mode;
using platform::trace::Event;
using platform::trace::Trace;

TEST(SimulatedClock, PausesMoveTheTickCountOn) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    EXPECT_EQ(clock.tick_count(), 0u);
    clock.sleep(3);
    EXPECT_EQ(clock.tick_count(), 3u);
    clock.sleep(0);
    clock.sleep(250);
    EXPECT_EQ(clock.tick_count(), 253u);
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "sleep"}, {"ms", 3}},
                                                  {{"event", "sleep"}, {"ms", 0}},
                                                  {{"event", "sleep"}, {"ms", 250}}}));
}

TEST(SimulatedClock, TickCountWrapsLikeTheCounterOfThePlatform) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    clock.sleep(0xFFFFFFFF);
    EXPECT_EQ(clock.tick_count(), 0xFFFFFFFFu);
    clock.sleep(2);
    EXPECT_EQ(clock.tick_count(), 1u);
}

TEST(SimulatedClock, DateStartsFixedAndMovesOnlyWithPauses) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    // 2020-01-01 00:00 UTC.
    constexpr platform::clock::FileTime start = 132'223'104'000'000'000;
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.now(), start);
    clock.sleep(1500);
    EXPECT_EQ(clock.now(), start + 15'000'000);
    // Past the point where the tick count wraps, the date goes on.
    clock.sleep(0xFFFFFFFF);
    EXPECT_EQ(clock.now(), start + (1500 + 0xFFFFFFFFull) * 10'000);
}

struct UnixMoment {
    const char* name;
    std::int64_t nanoseconds;
    platform::clock::FileTime file_time;
};

class FileTimeFromUnix : public ::testing::TestWithParam<UnixMoment> {};

TEST_P(FileTimeFromUnix, CountsHundredsOfNanosecondsSince1601) {
    EXPECT_EQ(platform::clock::file_time_from_unix(GetParam().nanoseconds), GetParam().file_time);
}

const UnixMoment unix_moments[] = {
    {"epoch", 0, 116'444'736'000'000'000},
    {"second_after", 1'000'000'123, 116'444'736'010'000'001},
    {"just_before_1970_rounds_down", -1, 116'444'735'999'999'999},
    {"earliest_host_moment", INT64_MIN, 24'211'015'631'452'241},
};

INSTANTIATE_TEST_SUITE_P(Moments, FileTimeFromUnix, ::testing::ValuesIn(unix_moments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedClock, ObserversSeeEveryPauseNumberedAfterTheClockMoved) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    std::vector<std::pair<unsigned, DWORD>> seen;
    clock.on_sleep([&](unsigned number) { seen.emplace_back(number, clock.tick_count()); });
    clock.sleep(10);
    clock.sleep(5);
    clock.sleep(1);
    EXPECT_EQ(seen, (std::vector<std::pair<unsigned, DWORD>>{{1, 10}, {2, 15}, {3, 16}}));
}

TEST(SimulatedClock, ObserverAddedWhileAnotherRunsSeesTheLaterPauses) {
    Trace trace;
    Clock clock(Mode::simulated, trace);
    std::vector<unsigned> late;
    clock.on_sleep([&](unsigned number) {
        if (number == 2) clock.on_sleep([&](unsigned later) { late.push_back(later); });
    });
    for (int i = 0; i < 4; ++i) clock.sleep(1);
    EXPECT_EQ(late, (std::vector<unsigned>{3, 4}));
}

TEST(RealClock, PauseTakesAtLeastItsTime) {
    Trace trace;
    Clock clock(Mode::real, trace);
    unsigned observed = 0;
    clock.on_sleep([&](unsigned number) { observed = number; });
    const DWORD before = clock.tick_count();
    clock.sleep(2);
    EXPECT_GE(clock.tick_count() - before, 2u);
    EXPECT_EQ(observed, 1u);
    EXPECT_EQ(trace.events(), (std::vector<Event>{{{"event", "sleep"}, {"ms", 2}}}));
}

}  // namespace
